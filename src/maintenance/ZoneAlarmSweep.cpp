// The Zone Alarm sweep: the scanner runs its own default sweep and shows a window titled
// "scanning status"; the sweep is followed through that window once a second until its buttons
// or its closing tell the end, or the sweep watchdog fires.

#include "common/LogEvent.h"
#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "maintenance/ChildwindowScan.h"
#include "maintenance/MaintenanceForms.h"
#include "maintenance/Runner.h"
#include "platform/Platform.h"
#include "runtime/Runtime.h"

namespace maintenance {

namespace {

const QString kCommandLine = QStringLiteral("\"c:\\program files\\zone labs\\zonealarm\\multiscan.exe\" c:\\");
const QString kScanWindow = QStringLiteral("scanning status");
const QString kCompleted = QStringLiteral("AV Sweep Completed");
constexpr int kLook_ms = 1000;
constexpr int kOutcomePause_ms = 2000;
constexpr int kLooksForTheWindow = 60;
// A scan window that opens only after the wait for it gave up is watched without the sweep
// watchdog (stopped by then); it is given as many looks as the watchdog gives a sweep.
constexpr int kLooksForALateWindow = 7210;

void logEvent(platform::EventType type, const QString& message) { common::LogEvent(type, common::EventIdGeneral, message); }

void pause(int ms) {
    rt::DoEvents();
    rt::Sleep(ms);
    rt::DoEvents();
}

void lookForScanWindow() { core::forms().checkwindow.get().WATCHZONEALARM(kScanWindow); }

}  // namespace

void Runner::zoneAlarmSweep() {
    auto& s = core::state();
    rt::Timer& watchdog = core::mainWindow().Timer22;
    s.WatchdogTicks = 0;
    watchdog.setInterval(core::kWatchdogTick_ms);
    logEvent(platform::EventSuccess, QStringLiteral("Lullmeter, Zone Alarm Sweep Started"));
    if (platform::get().processes->start(kCommandLine, platform::StyleHidden) == 0) {
        logEvent(platform::EventError, QStringLiteral("Lullmeter, Zone Alarm Failed to Start"));
        setStatus(QStringLiteral("Sweep AntiVirus Failed to Start"));
        pause(kOutcomePause_ms);
        s.WatchdogTicks = 0;
        watchdog.setInterval(0);
        return;
    }

    setStatus(QStringLiteral("Anti-Virus Sweep Started"));
    int tries = 0;
    bool windowLate = false;
    s.ZoneAlarmScanWindow = 0;
    while (s.ZoneAlarmScanWindow == 0) {
        pause(kLook_ms);
        lookForScanWindow();
        rt::DoEvents();
        tries += 1;
        rt::DoEvents();
        // The look that passes the limit ends the wait whatever it found.
        if (tries > kLooksForTheWindow) {
            setStatus(QStringLiteral("Zone Alarm Sweep time out starting"));
            logEvent(platform::EventError, QStringLiteral("Lullmeter, Zone Alarm Error, timeout waiting for ZA to start"));
            watchdog.setInterval(0);
            windowLate = true;
            break;
        }
    }

    rt::DoEvents();
    int lateLooks = 0;
    s.ZoneAlarmResult = core::ZoneAlarmRunning;
    while (s.ZoneAlarmResult == core::ZoneAlarmRunning) {
        rt::DoEvents();
        rt::Sleep(kLook_ms);
        lookForScanWindow();
        rt::DoEvents();
        if (s.ZoneAlarmScanWindow == 0) {
            s.ZoneAlarmResult = core::ZoneAlarmFinished;
            logEvent(platform::EventSuccess, QStringLiteral("Lullmeter, Zone Alarm Scan, See Zone Alarm logs"));
            setStatus(kCompleted);
            maint().Check5->setCheckState(Qt::PartiallyChecked);
            pause(kOutcomePause_ms);
            break;
        }
        ListChildWindows(core::mainWindow().ZA2, s.ZoneAlarmScanWindow);
        if (s.ZoneAlarmResult == core::ZoneAlarmFinished || s.ZoneAlarmResult == core::ZoneAlarmNeedsUser) {
            if (s.ZoneAlarmResult == core::ZoneAlarmFinished)
                logEvent(platform::EventSuccess,
                    QStringLiteral("Lullmeter, Zone Alarm Sweep Completed, See Zone Alarm logs"));
            else
                logEvent(platform::EventError, QStringLiteral("Lullmeter, Zone Alarm Sweep Completed, Zone Alarm requires "
                                                         "user input, Check Zone Alarm logs"));
            setStatus(kCompleted);
            maint().Check5->setCheckState(Qt::Checked);
            pause(kOutcomePause_ms);
            break;
        }
        rt::DoEvents();
        if (windowLate) lateLooks += 1;
        if (s.StepTimedOut > 0 || lateLooks >= kLooksForALateWindow) {
            logEvent(platform::EventError,
                QStringLiteral(
                    "Lullmeter, Zone Alarm Scan incomplete please run manually, timed out after 120 minutes"));
            setStatus(QStringLiteral("AV timed Out 120 mins"));
            maint().Check5->setCheckState(Qt::PartiallyChecked);
            pause(kOutcomePause_ms);
            s.ZoneAlarmResult = core::ZoneAlarmNeedsUser;
        }
    }
}

}  // namespace maintenance
