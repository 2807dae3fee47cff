#include "console/VirusScanType.h"

namespace console {

VirusScanType::VirusScanType() : Form(QStringLiteral("VirusScanType")) {}

}  // namespace console
