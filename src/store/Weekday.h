#pragma once
// The day index shared by the weekly schedule and the two scan plans: Monday is day 0.

#include <QDate>

namespace store {

enum Weekday : int { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

inline constexpr int kDaysInWeek = 7;

// The weekday of a calendar date, whatever the system's language.
inline Weekday weekdayOf(const QDate& date) { return Weekday(date.dayOfWeek() - 1); }

// The day before; Monday's is Sunday.
inline Weekday dayBefore(Weekday day) { return Weekday((day + kDaysInWeek - 1) % kDaysInWeek); }

}  // namespace store
