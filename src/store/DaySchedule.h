#pragma once
// One weekday of the schedule, its texts kept exactly as they were written.

#include <QString>

namespace store {

struct DaySchedule {
    QString Start;     // "HH:MM": energy saving begins this evening
    QString Finish;    // "HH:MM": it ends next morning
    QString Security;  // "1" no one should be logged in, "2" out-of-hours working allowed

    bool operator==(const DaySchedule&) const = default;
};

}  // namespace store
