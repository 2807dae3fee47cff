#pragma once
// The period test of the weekly schedule and the security code that applies.

#include "store/WeeklySchedule.h"

#include <QDateTime>
#include <QString>

namespace core {

// Whether the clock is inside an energy-saving period: today's Start <= "HH:MM" or "HH:MM" <
// yesterday's Finish, compared as texts; with weekendOff = 1 all of Saturday and Sunday.
bool insidePeriod(const QDateTime& now, const store::WeeklySchedule& week, qint16 weekendOff);

// Whether the security code that applies now counts as "1" (nobody may be logged on): today's code,
// or under the weekend rule Saturday's or Sunday's. Throws rt::Error (type mismatch) for a code that
// is not a number.
bool securityCountsAsOne(const QDateTime& now, const store::WeeklySchedule& week, qint16 weekendOff);

// A security code read as a number equals 1. Throws rt::Error for a text that is not a number.
bool codeIsOne(const QString& code);

}  // namespace core

namespace core {

// The remaining time shown on the notice bar: (9 - minutes) ":" (60 - seconds), with ":0" as the
// separator when seconds > 50 (tick 1 "9:59", tick 51 "9:09", tick 600 "0:00").
QString countdownText(int clockMinutes, int clockSeconds);

}  // namespace core
