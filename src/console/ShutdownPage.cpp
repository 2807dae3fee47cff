#include "console/ShutdownPage.h"

#include "console/ConsoleMessages.h"
#include "console/RegistryImport.h"
#include "console/ReleaseCheckBox.h"
#include "store/ACCDATA.h"
#include "store/Settings.h"

namespace console {

namespace {
const QString kShutdownNotSaved = QStringLiteral("The shutdown setting could not be saved in the settings database");
const QString kShutdownNotSavedLog = QStringLiteral("Lullmeter, Console, Shutdown Setting Not Saved");
}  // namespace

ShutdownPage::ShutdownPage(QWidget* parent) : QGroupBox(parent) {
    setupUi(this);
    connect(Check21, &ReleaseCheckBox::toggledByUser, this, [this] { switchReleased(Check21, Check22); });
    connect(Check22, &ReleaseCheckBox::toggledByUser, this, [this] { switchReleased(Check22, Check21); });
}

void ShutdownPage::switchReleased(ReleaseCheckBox* box, ReleaseCheckBox* twin) {
    const qint16 on = box->isChecked() ? 1 : 0;
    twin->setChecked(on == 1);
    importRegistryFile(on == 1 ? kWelcomeScreenOff : kWelcomeScreenOn);
    store::settings().ReplaceShutdownDialog = on;
    store::ACCDATA::SAVESHUTDOWN();
    if (!store::ACCDATA::saved()) reportFailedSave(window(), kShutdownNotSaved, kShutdownNotSavedLog);
}

}  // namespace console
