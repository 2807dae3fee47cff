#include "console/DefScanType.h"

namespace console {

DefScanType::DefScanType() : Form(QStringLiteral("DefScanType")) {}

}  // namespace console
