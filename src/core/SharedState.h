#pragma once
// Process-wide state that several parts of the program share (the settings themselves live in the
// store). One instance per process; every member is also reachable by its name in rt::Registry.

#include "platform/Processes.h"

#include <QPoint>
#include <QString>

namespace core {

// What RequestMode holds.
enum RequestModes : qint16 {
    RequestNone = 0,
    RequestConsole = 1,                  // the tray command "Administration" until the login ends
    RequestMaintenanceThenPowerOff = 5,  // maintenance followed by a forced power-off
};

// What ZoneAlarmResult holds while the ZoneAlarm scan runs and when it ends.
enum ZoneAlarmResults : qint32 {
    ZoneAlarmRunning = 0,
    ZoneAlarmFinished = 1,
    ZoneAlarmNeedsUser = 2,  // the scan window asks the user something
};

struct SharedState {
    // Console and request flags
    qint16 RequestMode = RequestNone;
    qint16 ConsoleRequested = 0;
    qint16 ConsoleOpen = 0;
    qint16 ConsoleSession = 0;
    qint16 UserDelayed = 0;

    // Notice bar
    qint16 EnergyBarLoaded = 0;
    qint16 EnergyBarCentred = 0;

    // Countdown
    qint16 CountdownSeconds = 0;
    qint16 ClockSeconds = 0;
    qint16 ClockMinutes = 0;
    QString CountdownText;
    qint16 LastPointerX = 0;  // LastPointerPos: x as a 16-bit integer,
    qint32 LastPointerY = 0;  // y as a 32-bit integer

    // Processor load
    qint16 CpuPercent = 0;

    // Power and maintenance
    qint16 MaintenanceRecent = 0;
    qint16 UserLoggedOn = 0;
    QString LoggedOnUserName;
    qint32 ZoneAlarmScanWindow = 0;
    qint32 ZoneAlarmResult = 0;

    // Step watchdog state
    qint16 ShellWindowStyle = platform::StyleHidden;
    qint16 WatchdogTicks = 0;
    qint16 StepTimedOut = 0;
    qint16 StepRan = 0;
    QString StepTitle;
    QString StepWindowText;

    // System
    QString WindowsDir;
    QString SystemDir;
    QString VersionText;
};

SharedState& state();
void resetState();
void registerStateVars();

}  // namespace core
