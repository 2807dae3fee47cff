/*
 * Builds the factory week by copying one day, 19:00 to 05:00 with security text "2", into all
 * seven days through everyDay.
 */
#include "store/WeeklySchedule.h"

namespace store {

namespace {
const DaySchedule kFactoryDay{QStringLiteral("19:00"), QStringLiteral("05:00"), QStringLiteral("2")};
}  // namespace

WeeklySchedule WeeklySchedule::factory() { return everyDay(kFactoryDay); }

WeeklySchedule WeeklySchedule::everyDay(const DaySchedule& day) {
    WeeklySchedule week;
    week.m_days.fill(day);
    return week;
}

}  // namespace store
