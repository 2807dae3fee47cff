#pragma once
// The settings database as the installation delivers it: the five tables, one row each.

#include "store/WeeklySchedule.h"

#include <QString>

namespace store {

// Writes a new database file at hostPath (an existing file is replaced). factoryPasswordHash goes
// into UPASSWORD as it is, week into the schedule. On failure returns false and, when error is
// given, says why.
bool createDeliveredDatabase(const QString& hostPath, const QString& factoryPasswordHash, QString* error,
                             const WeeklySchedule& week = WeeklySchedule::factory());

}  // namespace store
