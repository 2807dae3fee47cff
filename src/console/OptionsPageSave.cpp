// Save on the options page: the working copies become the settings and are stored, and Windows'
// own automatic updating is switched off or on to match.

#include "console/ConsoleMessages.h"
#include "console/MessageLines.h"
#include "console/OptionsPage.h"
#include "console/RegistryImport.h"
#include "core/Lullmeter.h"
#include "runtime/Runtime.h"
#include "store/ACCDATA.h"
#include "store/OptionColumns.h"
#include "store/Settings.h"

namespace console {

namespace {

const QString kTurnOffUpdates = crLines({
    QStringLiteral("Turn Off Windows Updates { Yes / No }"),
    QString(),
    QStringLiteral("This option will turn off Windows Updating and allow"),
    QStringLiteral("Lullmeter to download and install Windows Updates"),
    QStringLiteral("at the user defined Energy Saving schedule"),
    QString(),
    QStringLiteral("WARNING: These updates can not run unless Lullmeter "),
    QStringLiteral("Shuts down the PC or a user manually executes the "),
    QStringLiteral("Lullmeter Shutdown, Hibernate or Maintenance tasks"),
    QString(),
    QStringLiteral("Please Read Manual for further information"),
});
const QString kRebootNotice = QStringLiteral("You must Reboot to remove nagging message from Windows Security Center");
const QString kOptionsNotSaved = QStringLiteral("The maintenance options could not be saved in the settings database");
const QString kOptionsNotSavedLog = QStringLiteral("Lullmeter, Console, Maintenance Options Not Saved");

void importUpdatesOff() {
    importRegistryFile(kSecurityCenterOff);
    importRegistryFile(kWindowsUpdateOff);
}

void importUpdatesOn() {
    importRegistryFile(kWindowsUpdateOn);
    importRegistryFile(kSecurityCenterOn);
}

}  // namespace

// False when the store could not write them; the administrator is told and the entries stay.
bool OptionsPage::storeOptions() {
    store::ACCDATA::SAVEOPTIONS();
    if (store::ACCDATA::saved()) return true;
    reportFailedSave(window(), kOptionsNotSaved, kOptionsNotSavedLog);
    return false;
}

void OptionsPage::Command6_Click() {
    store::Settings& s = store::settings();
    for (const store::OptionColumn& option : store::kOptionColumns) {
        if (option.group != store::OptionGroup::Shutdown) s.*option.flag = WorkingOptions.*option.flag;
    }
    // A failed save keeps what the administrator set on the screen (no reload) and Save enabled.
    bool saved = false;
    if (Check13->isChecked() || Check14->isChecked() || Check3->isChecked()) {
        hideConsole();
        if (rt::MsgBox(kTurnOffUpdates, rt::Buttons::YesNo, rt::Icon::None, core::programTitle()) == rt::Answer::Yes) {
            importUpdatesOff();
            saved = storeOptions();
            if (saved) ReloadOptions();
            hideConsole();
            rt::MsgBox(kRebootNotice, rt::Buttons::Ok, rt::Icon::None, core::programTitle());
        } else {
            importUpdatesOn();
            showConsole();
            saved = storeOptions();
            if (saved) ReloadOptions();
        }
    } else {
        importUpdatesOn();
        showConsole();
        saved = storeOptions();
        if (saved) ReloadOptions();
    }
    if (saved) Command6->setEnabled(false);
    showConsole();
}

}  // namespace console
