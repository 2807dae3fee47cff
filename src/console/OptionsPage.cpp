#include "console/OptionsPage.h"

namespace console {

OptionsPage::OptionsPage(QWidget* parent) : QGroupBox(parent) { setupUi(this); }

void OptionsPage::ReloadOptions() {}

bool OptionsPage::saveEnabled() const { return false; }

void OptionsPage::Command6_Click() {}

}  // namespace console
