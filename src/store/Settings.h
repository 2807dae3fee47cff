#pragma once
// The process-wide settings: the only channel between the settings database and the rest of the
// program. Names, types and codings are the program's own; one copy per process.

#include <QString>
#include <QtGlobal>

namespace store {

struct Settings {
    QString AccountName;
    QString AdminPassword;     // salted-hash form or an older plain password; empty until read
    QString EulaAccepted;      // "1" accepted, "0" not
    QString WeekSchedule[21];  // day d: Start 3d, Finish 3d+1, Security 3d+2; Monday is day 0
    qint16 WeekendOff = 0;
    qint16 SchedulerOff = 0;  // inverted: 1 = scheduler switched off
    qint16 UpdateSecurity = 0;
    qint16 UpdateSoftware = 0;
    qint16 UpdateDrivers = 0;
    qint16 MaintCleanup = 0;
    qint16 MaintDefrag = 0;
    qint16 MaintTuneup = 0;
    qint16 SweepDefender = 0;
    // The anti-virus group: at most one of these six is 1.
    qint16 SweepSophos = 0;
    qint16 SweepMcAfee = 0;
    qint16 SweepNorton = 0;
    qint16 SweepAvg = 0;
    qint16 SweepCa = 0;
    qint16 SweepZoneAlarm = 0;
    qint16 ReplaceShutdownDialog = 0;
    qint16 AvScanPlan[7] = {};  // ScanTypeCode per day: 0 Quick, 1 None, 2 Full
    qint16 DefenderScanPlan[7] = {};
};

Settings& settings();
// Back to the start-of-process values; registrations stay.
void resetSettings();
// Makes every variable reachable by its name in the runtime registry.
void registerSettingsVars();

}  // namespace store
