#pragma once
// The weekly schedule: a DaySchedule for each day, Monday to Sunday. Its stored layout, the 21
// texts in column order, is ScheduleColumns.h's alone.

#include "store/DaySchedule.h"
#include "store/Weekday.h"

#include <array>

namespace store {

class WeeklySchedule {
public:
    // Every day from 19:00 to 05:00 next morning, out-of-hours working allowed.
    static WeeklySchedule factory();
    static WeeklySchedule everyDay(const DaySchedule& day);

    DaySchedule& day(Weekday day) { return m_days[day]; }
    const DaySchedule& day(Weekday day) const { return m_days[day]; }

    QString& start(Weekday d) { return day(d).Start; }
    const QString& start(Weekday d) const { return day(d).Start; }
    QString& finish(Weekday d) { return day(d).Finish; }
    const QString& finish(Weekday d) const { return day(d).Finish; }
    QString& security(Weekday d) { return day(d).Security; }
    const QString& security(Weekday d) const { return day(d).Security; }

    // The days Monday to Sunday.
    auto begin() { return m_days.begin(); }
    auto end() { return m_days.end(); }
    auto begin() const { return m_days.begin(); }
    auto end() const { return m_days.end(); }

    bool operator==(const WeeklySchedule&) const = default;

private:
    std::array<DaySchedule, kDaysInWeek> m_days;
};

}  // namespace store
