#include "console/ShutdownPage.h"

namespace console {

ShutdownPage::ShutdownPage(QWidget* parent) : QGroupBox(parent) { setupUi(this); }

}  // namespace console
