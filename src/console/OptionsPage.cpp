/*
 * Runs the maintenance options page and keeps WorkingOptions in step with its boxes. Each box
 * release writes one flag and enables Save when that flag differs from the stored settings. Reload
 * and refresh copy the stored settings back into the working copies and rerun scanner detection.
 * Detection enables the boxes and test buttons of the scanners whose files are present. The plan
 * buttons and some box releases hide the console, then open a scan-plan window or wait for a
 * program.
 */
#include "console/OptionsPage.h"

#include "console/ConsoleForms.h"
#include "console/ConsoleMessages.h"
#include "console/ConsoleWait.h"
#include "console/ReleaseCheckBox.h"
#include "core/Lullmeter.h"
#include "platform/Platform.h"
#include "runtime/Registry.h"
#include "store/ACCDATA.h"
#include "store/OptionColumns.h"
#include "store/Settings.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace console {

namespace {

using store::OptionFlags;

const QString kDriverWarning =
    QStringLiteral("WARNING: Microsoft Drivers can cause your hardware to become unresponsive?");
const QString kCleanupQuestion = QStringLiteral("Configure Windows Cleanup");
const QString kCleanupSettings = QStringLiteral("cleanmgr /sageset:11");

// What the detection looks for: a scanner counts as installed when each of its files has a length.
struct Scanner {
    // Every listed file must have a length for the scanner to count; Norton's entry lists two.
    std::vector<const char*> files;
    qint16 OptionFlags::*flag;  // whose box is enabled
    const char* caption;        // nullptr: the box keeps its caption
    bool defender;              // enables Test Defender instead of Test Anti-Virus
};

// clang-format off
const Scanner kScanners[] = {
    {{"C:\\Program Files\\Windows Defender\\MpCmdRun.exe"}, &OptionFlags::SweepDefender, nullptr, true},
    {{"c:\\program files\\sophos\\sophos anti-virus\\sav32cli.exe"}, &OptionFlags::SweepSophos, "SOPHOS AV 6", false},
    {{"c:\\program files\\Norton AntiVirus\\navw32.exe11",
      "C:\\Documents and Settings\\All Users\\Application Data\\Symantec\\Norton AntiVirus\\Tasks\\quick.sca"},
     &OptionFlags::SweepNorton, "Norton 2007", false},
    {{"c:\\program files\\zone labs\\zonealarm\\multiscan.exe"}, &OptionFlags::SweepZoneAlarm, "Zone Alarm", false},
    {{"C:\\Program Files\\Grisoft\\AVG7\\avgscan.exe"}, &OptionFlags::SweepAvg, "AVG Professional 7", false},
    {{"C:\\Program Files\\CA\\CA Internet Security Suite\\ca anti-virus\\caavcmdscan.exe"}, &OptionFlags::SweepCa,
     "CA Anti-Virus 8", false},
    {{"C:\\Program Files\\McAfee\\VirusScan Enterprise\\csscan.exe"}, &OptionFlags::SweepMcAfee, "Mcafee Enterprise 8.5",
     false},
};
// clang-format on

// A missing or unreadable file has no length.
bool hasLength(const char* windowsPath) {
    // The Windows path is first mapped to a host path by the platform's file service, and only
    // then is the size read.
    return QFileInfo(platform::get().files->hostPath(QLatin1String(windowsPath))).size() != 0;
}

// Returns the first box name of the column that holds the flag; a flag that is in no column
// reaches Q_UNREACHABLE.
QLatin1String boxOf(qint16 OptionFlags::*flag) {
    for (const store::OptionColumn& option : store::kOptionColumns) {
        if (option.flag == flag) return QLatin1String(option.boxes[0]);
    }
    Q_UNREACHABLE();
}

// clang-format off
constexpr qint16 OptionFlags::*kWorkingOptionsOrder[] = {
    &OptionFlags::UpdateSecurity, &OptionFlags::UpdateDrivers, &OptionFlags::UpdateSoftware,
    &OptionFlags::SweepSophos, &OptionFlags::SweepMcAfee, &OptionFlags::SweepNorton, &OptionFlags::SweepAvg,
    &OptionFlags::SweepCa, &OptionFlags::SweepZoneAlarm, &OptionFlags::SweepDefender,
    &OptionFlags::MaintCleanup, &OptionFlags::MaintDefrag, &OptionFlags::MaintTuneup,
};
// clang-format on

// The options this page edits: all but the shutdown switch, which has a page of its own.
bool onThisPage(const store::OptionColumn& option) { return option.group != store::OptionGroup::Shutdown; }

}  // namespace

OptionsPage::OptionsPage(QWidget* parent) : QGroupBox(parent) {
    setupUi(this);
    for (const store::OptionColumn& option : store::kOptionColumns) {
        if (!onThisPage(option)) continue;
        auto* box = findChild<ReleaseCheckBox*>(QLatin1String(option.boxes[0]));
        Q_ASSERT(box);
        const auto flag = option.flag;
        // All anti-virus boxes share one handler, which keeps at most one of them checked; every
        // other box captures its own flag.
        if (option.antiVirus())
            connect(box, &ReleaseCheckBox::toggledByUser, this, [this, box] { antiVirusBoxReleased(box); });
        else
            connect(box, &ReleaseCheckBox::toggledByUser, this, [this, box, flag] { optionBoxReleased(box, flag); });
    }
    // Made inside the administration window's design, whose name is already set.
    const QString name = window()->objectName() + QStringLiteral(".WorkingOptions");
    for (const store::OptionColumn& option : store::kOptionColumns) {
        if (!onThisPage(option)) continue;
        const auto flag = option.flag;
        // Each entry is named window name, ".WorkingOptions", then the column name, and is read
        // through the lambda, so it gives the working copy as it is when asked for.
        m_registrations.addVar(name + u'.' + QLatin1String(option.name),
                               [this, flag] { return rt::varText(WorkingOptions.*flag); });
    }
    // And all thirteen as one, in the order the window declares them.
    m_registrations.addVar(name, [this] {
        // One comma-separated field per flag, thirteen in all, in kWorkingOptionsOrder rather than
        // in kOptionColumns order.
        QStringList values;
        for (qint16 OptionFlags::*flag : kWorkingOptionsOrder) values << rt::varText(WorkingOptions.*flag);
        return values.join(u',');
    });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
}

// Save's enabled state is the only record of unsaved edits; Command6_Click disables it only after
// a successful store.
bool OptionsPage::saveEnabled() const { return Command6->isEnabled(); }

void OptionsPage::openScanPlan(bool antiVirus) {
    hideConsole();
    // A window that is still loaded (saved a moment ago, its unload not yet run) opens afresh.
    if (antiVirus) {
        forms().VirusScanType.unload();
        forms().VirusScanType.get();
    } else {
        forms().DefScanType.unload();
        forms().DefScanType.get();
    }
}

void OptionsPage::hideConsole() { window()->hide(); }

void OptionsPage::showConsole() {
    window()->show();
    window()->activateWindow();
}

void OptionsPage::tellAdministrator(const QString& text, bool critical) {
    messageOver(window(), text, critical ? rt::Icon::Critical : rt::Icon::None);
}

// Save is only ever enabled here: unchecking a box back to its stored value still leaves Save
// enabled.
void OptionsPage::optionBoxReleased(ReleaseCheckBox* box, qint16 OptionFlags::*flag) {
    // The driver warning appears only when Check14 is being checked, not when it is cleared.
    if (box == Check14 && box->isChecked()) tellAdministrator(kDriverWarning, false);
    WorkingOptions.*flag = box->isChecked() ? 1 : 0;
    if (WorkingOptions.*flag != store::settings().*flag) Command6->setEnabled(true);
    // Checking Check11 offers the Windows clean-up settings and waits, with the console hidden,
    // until that program ends.
    if (box == Check11 && WorkingOptions.MaintCleanup == 1) {
        hideConsole();
        const rt::Answer answer =
            rt::MsgBox(kCleanupQuestion, rt::Buttons::YesNo, rt::Icon::None, core::programTitle());
        if (answer == rt::Answer::Yes) WaitFor(kCleanupSettings);
        showConsole();
    }
    if (box == Check6 && WorkingOptions.SweepDefender == 1) openScanPlan(false);
}

// Clears every other anti-virus box, so at most one stays checked, then copies all anti-virus
// boxes into the working copies.
void OptionsPage::antiVirusBoxReleased(ReleaseCheckBox* box) {
    // Always set by the loop, because only anti-virus boxes are connected to this handler.
    qint16 OptionFlags::*released = nullptr;
    for (const store::OptionColumn& option : store::kOptionColumns) {
        if (!option.antiVirus()) continue;
        auto* other = findChild<ReleaseCheckBox*>(QLatin1String(option.boxes[0]));
        if (other == box)
            released = option.flag;
        else
            other->setChecked(false);
    }
    // Every anti-virus flag is rewritten, because clearing the other boxes may have reset flags
    // that were 1.
    for (const store::OptionColumn& option : store::kOptionColumns) {
        if (!option.antiVirus()) continue;
        WorkingOptions.*option.flag = findChild<ReleaseCheckBox*>(QLatin1String(option.boxes[0]))->isChecked() ? 1 : 0;
    }
    // Only the released box's flag is compared. Moving from a stored Sophos to McAfee enables Save
    // through McAfee's flag alone.
    if (WorkingOptions.*released != store::settings().*released) Command6->setEnabled(true);
    // Zone Alarm follows no plan: it runs its own default sweep at every maintenance.
    if (box->isChecked() && box != Check4) openScanPlan(true);
}

void OptionsPage::ReloadOptions() {
    for (const store::OptionColumn& option : store::kOptionColumns) {
        // Every box on this page is cleared before SHOWOPTIONS runs, so nothing checked on screen
        // survives the reload.
        if (onThisPage(option)) findChild<ReleaseCheckBox*>(QLatin1String(option.boxes[0]))->setChecked(false);
    }
    store::ACCDATA::SHOWOPTIONS();
    RefreshOptions();
}

void OptionsPage::RefreshOptions() {
    for (const store::OptionColumn& option : store::kOptionColumns) {
        // Unsaved edits are dropped here; the shutdown option is left alone.
        if (onThisPage(option)) WorkingOptions.*option.flag = store::settings().*option.flag;
    }
    detectScanners();
}

// Only enables: a scanner that is not found keeps its box and test button as they already were.
void OptionsPage::detectScanners() {
    for (const Scanner& scanner : kScanners) {
        if (!std::all_of(scanner.files.begin(), scanner.files.end(), hasLength)) continue;
        auto* box = findChild<ReleaseCheckBox*>(boxOf(scanner.flag));
        if (scanner.caption) box->setText(QLatin1String(scanner.caption));
        box->setEnabled(true);
        (scanner.defender ? Command7 : Command8)->setEnabled(true);
    }
}

void OptionsPage::Command3_Click() { ReloadOptions(); }

// Zone Alarm is checked first and refused, because it follows no plan; any other checked
// anti-virus opens the shared anti-virus plan.
void OptionsPage::Command9_Click() {
    const OptionFlags& w = WorkingOptions;
    if (w.SweepZoneAlarm == 1) {
        tellAdministrator(QStringLiteral("Defaults configured in Zone Alarm Anti-Virus environment only"), true);
    } else if (w.SweepSophos == 1 || w.SweepMcAfee == 1 || w.SweepNorton == 1 || w.SweepAvg == 1 || w.SweepCa == 1) {
        openScanPlan(true);
    } else {
        tellAdministrator(QStringLiteral("No Anti Virus Selected"), true);
    }
}

// Reads the working copy rather than the box, so Check6 checked and not yet saved still opens the
// plan.
void OptionsPage::Command10_Click() {
    if (WorkingOptions.SweepDefender == 1) {
        openScanPlan(false);
    } else {
        tellAdministrator(QStringLiteral("MS Defender not selected"), true);
    }
}

}  // namespace console
