#pragma once
// The process-wide settings: the only channel between the settings database and the rest of the
// program. Names, types and codings are the program's own; one copy per process.

#include "store/OptionFlags.h"
#include "store/ScanPlan.h"
#include "store/WeeklySchedule.h"

#include <QString>
#include <QtGlobal>

namespace store {

// The option flags (UpdateSecurity .. ReplaceShutdownDialog) are members by inheritance.
struct Settings : OptionFlags {
    QString AccountName;
    QString AdminPassword;  // salted-hash form or an older plain password; empty until read
    QString EulaAccepted;   // "1" accepted, "0" not
    WeeklySchedule WeekSchedule;
    qint16 WeekendOff = 0;
    qint16 SchedulerOff = 0;  // inverted: 1 = scheduler switched off
    ScanPlan AvScanPlan{};
    ScanPlan DefenderScanPlan{};
};

Settings& settings();
// Back to the start-of-process values; registrations stay.
void resetSettings();
// Makes every variable reachable by its name in the runtime registry.
void registerSettingsVars();

}  // namespace store
