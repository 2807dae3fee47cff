/*
 * Describes the schedule table's 21 text columns in one constexpr array, each entry pairing a
 * column name and ordinal with the weekday and the DaySchedule member it fills. Code that moves
 * the week to and from its stored form walks this array instead of naming columns itself, so its
 * order is the stored order. Two compile-time checks hold the array to consecutive ordinals 1 to
 * 21 that end just before the weekend flag, and to a single column for each text of each day.
 */
#pragma once
// The one description of the schedule table's layout: for each of its 21 text columns, the
// column's ordinal, the day and the text of the day it holds. The weekend flag follows them.

#include "store/DaySchedule.h"
#include "store/Schema.h"
#include "store/Weekday.h"

#include <QLatin1String>
#include <array>

namespace store {

// One schedule column; text is a pointer to a DaySchedule member, so week.day(day).*text reaches
// the string this column holds.
struct ScheduleColumn {
    QLatin1String column;
    int ordinal;
    Weekday day;
    QString DaySchedule::*text;
};

// Ordinal order: each day's Start, Finish and Security, Monday to Sunday.
inline constexpr std::array<ScheduleColumn, 21> kScheduleColumns = {{
    {QLatin1String{"MONSTART"}, 1, Monday, &DaySchedule::Start},
    {QLatin1String{"MONFIN"}, 2, Monday, &DaySchedule::Finish},
    {QLatin1String{"MONSEC"}, 3, Monday, &DaySchedule::Security},
    {QLatin1String{"TUESTART"}, 4, Tuesday, &DaySchedule::Start},
    {QLatin1String{"TUEFIN"}, 5, Tuesday, &DaySchedule::Finish},
    {QLatin1String{"TUESEC"}, 6, Tuesday, &DaySchedule::Security},
    {QLatin1String{"WEDSTART"}, 7, Wednesday, &DaySchedule::Start},
    {QLatin1String{"WEDFIN"}, 8, Wednesday, &DaySchedule::Finish},
    {QLatin1String{"WEDSEC"}, 9, Wednesday, &DaySchedule::Security},
    {QLatin1String{"THUSTART"}, 10, Thursday, &DaySchedule::Start},
    {QLatin1String{"THUFIN"}, 11, Thursday, &DaySchedule::Finish},
    {QLatin1String{"THUSEC"}, 12, Thursday, &DaySchedule::Security},
    {QLatin1String{"FRISTART"}, 13, Friday, &DaySchedule::Start},
    {QLatin1String{"FRIFIN"}, 14, Friday, &DaySchedule::Finish},
    {QLatin1String{"FRISEC"}, 15, Friday, &DaySchedule::Security},
    {QLatin1String{"SATSTART"}, 16, Saturday, &DaySchedule::Start},
    {QLatin1String{"SATFIN"}, 17, Saturday, &DaySchedule::Finish},
    {QLatin1String{"SATSEC"}, 18, Saturday, &DaySchedule::Security},
    {QLatin1String{"SUNSTART"}, 19, Sunday, &DaySchedule::Start},
    {QLatin1String{"SUNFIN"}, 20, Sunday, &DaySchedule::Finish},
    {QLatin1String{"SUNSEC"}, 21, Sunday, &DaySchedule::Security},
}};

namespace detail {
// Walks the entries in array order and requires ordinals 1, 2, 3 and so on with no gap; after the
// 21st entry the counter is 21, and 21 + 1 must equal kWeekendOrdinal (22).
constexpr bool scheduleTextsComeFirst() {
    int ordinal = 0;
    for (const ScheduleColumn& text : kScheduleColumns) {
        if (text.ordinal != ++ordinal) return false;
    }
    return ordinal + 1 == schema::kWeekendOrdinal;
}
// Compares every entry with each earlier one and fails on a repeated (day, member) pair; with no
// repeats and exactly 7 × 3 entries, each day gets three distinct texts.
constexpr bool everyDayTextOnce() {
    for (size_t i = 0; i < kScheduleColumns.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (kScheduleColumns[i].day == kScheduleColumns[j].day &&
                kScheduleColumns[i].text == kScheduleColumns[j].text)
                return false;
        }
    }
    return kScheduleColumns.size() == kDaysInWeek * 3;
}
}  // namespace detail
// Renumbering, reordering or dropping an entry stops the build here rather than shifting every
// later column at run time.
static_assert(detail::scheduleTextsComeFirst(), "the schedule's texts are its columns before WEEKEND, in order");
static_assert(detail::everyDayTextOnce(), "each text of each day has one column");

}  // namespace store
