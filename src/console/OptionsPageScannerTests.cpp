// Test Defender and Test Anti-Virus: each starts the chosen scanner once, by hand, and waits for it.
// A test reads no log, writes no event-log entry and changes no setting.

#include "console/ConsoleWait.h"
#include "console/OptionsPage.h"
#include "core/CoreForms.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "platform/Platform.h"

#include <QDir>
#include <QPointer>

namespace console {

namespace {

constexpr int kZoneAlarmLook_ms = 1000;
constexpr int kZoneAlarmLooks = 60;
const QString kZoneAlarmScanTitle = QStringLiteral("scanning status");

// clang-format off
const QString kDefenderTest = QStringLiteral(R"("C:\Program Files\Windows Defender\MpCmdRun.exe" -SignatureUpdate)");
const QString kSophosTest = QStringLiteral(R"("c:\program files\sophos\sophos anti-virus\sav32cli.exe" "c:\program files\sophos" -sc -s -di -ss -oe -mbr -archive -p=c:\sophos.Log)");
const QString kMcAfeeTest = QStringLiteral(R"("C:\Program Files\McAfee\VirusScan Enterprise\csscan.exe" c:\ /defaultfiles /memory /registry /cookies /critical /updateavdats /updatetrojdats /updatepupdats /log c:\mcafeevirus.log /sub /archive /clean /secondary continue)");
const QString kAvgTest = QStringLiteral(R"("C:\Program Files\Grisoft\AVG7\avgscan.exe" /scan /qt /mem /clean /arc /ignlocked)");
const QString kZoneAlarmTest = QStringLiteral(R"("c:\program files\zone labs\zonealarm\multiscan.exe" c:\program files\)");
const QString kCaTest = QStringLiteral(R"("C:\Program Files\CA\CA Internet Security Suite\ca anti-virus\caavcmdscan.exe" "C:\Program Files" /b /c /m /f)");
// clang-format on

void lookForZoneAlarmScan() { core::forms().checkwindow.get().TESTWATCHZONEALARM(kZoneAlarmScanTitle); }

}  // namespace

void OptionsPage::Command7_Click() {
    const QPointer<OptionsPage> self(this);
    hideConsole();
    WaitFor(kDefenderTest);
    if (self) showConsole();
}

void OptionsPage::Command8_Click() {
    const QPointer<OptionsPage> self(this);
    QDir().mkpath(platform::get().files->hostPath(QStringLiteral("c:\\temp")));
    // The console goes while a scanner runs; the waits handle its events, so it may be closed
    // meanwhile: nothing of it is touched after a wait unless it is still there.
    const auto runHidden = [&](const QString& commandLine) {
        hideConsole();
        WaitFor(commandLine);
        if (self) showConsole();
    };
    if (Check5->isChecked()) runHidden(kSophosTest);
    if (!self) return;
    if (Check20->isChecked()) {
        // The McAfee test runs with the console shown; its controls are locked meanwhile, so that
        // no second test or save starts inside the wait.
        window()->setEnabled(false);
        WaitFor(kMcAfeeTest);
        if (!self) return;
        window()->setEnabled(true);
    }
    if (Check16->isChecked()) runHidden(kAvgTest);
    if (!self) return;
    if (Check4->isChecked()) {
        testZoneAlarm();
        return;
    }
    if (Check18->isChecked()) runHidden(kCaTest);
}

void OptionsPage::testZoneAlarm() {
    const QPointer<OptionsPage> self(this);
    core::SharedState& s = core::state();
    hideConsole();
    const qint64 pid = platform::get().processes->start(kZoneAlarmTest, platform::StyleHidden);
    if (pid == 0) {
        rt::MsgBox(QStringLiteral("Failed to Start AV Test"), rt::Buttons::Ok, rt::Icon::Critical,
                   core::programTitle());
        showConsole();
        return;
    }
    s.ZoneAlarmScanWindow = 0;
    int looks = 0;
    while (s.ZoneAlarmScanWindow < 1) {
        rt::DoEvents();
        rt::Sleep(kZoneAlarmLook_ms);
        lookForZoneAlarmScan();
        rt::DoEvents();
        looks += 1;
        rt::DoEvents();
        if (!self) return;
        if (looks > kZoneAlarmLooks) {
            rt::MsgBox(QStringLiteral("Timed Out during AV Test"), rt::Buttons::Ok, rt::Icon::Critical,
                       core::programTitle());
            showConsole();
            return;
        }
    }
    // The scan window is up: the test lasts as long as the scan, however long that takes.
    rt::DoEvents();
    s.ZoneAlarmResult = 0;
    for (;;) {
        rt::DoEvents();
        rt::Sleep(kZoneAlarmLook_ms);
        lookForZoneAlarmScan();
        rt::DoEvents();
        if (!self) return;
        if (s.ZoneAlarmScanWindow == 0) {
            s.ZoneAlarmResult = 1;
            showConsole();
            return;
        }
        rt::DoEvents();
    }
}

}  // namespace console
