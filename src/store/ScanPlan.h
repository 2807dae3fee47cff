#pragma once
// A weekly scan plan: the sweep of each day, Monday to Sunday.

#include "store/Weekday.h"

#include <QtGlobal>
#include <array>

namespace store {

// Stored as an integer; any value other than these three means no sweep on that day.
enum class ScanTypeCode : qint16 { Quick = 0, NoScan = 1, Full = 2 };

// Indexed by Weekday. All Quick until a plan is read.
using ScanPlan = std::array<ScanTypeCode, kDaysInWeek>;

}  // namespace store
