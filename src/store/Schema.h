#pragma once
// Table and column names of the settings database. Every table has a key column at ordinal 0 that
// the program never touches; the data columns below follow it in ordinal order. The schedule's
// texts and the options are laid out in ScheduleColumns.h and OptionColumns.h.

#include "store/Weekday.h"

#include <QLatin1String>

namespace store::schema {

inline constexpr QLatin1String kKeyColumn{"ID"};

inline constexpr QLatin1String kUserdata{"userdata"};
inline constexpr QLatin1String kAccountNameColumn{"ACCNAME"};
inline constexpr QLatin1String kPasswordColumn{"UPASSWORD"};
inline constexpr QLatin1String kFullNameColumn{"FULLNAME"};
inline constexpr QLatin1String kEmailColumn{"EMAIL"};
inline constexpr QLatin1String kEulaColumn{"LICEULA"};
inline constexpr int kAccountNameOrdinal = 1;
inline constexpr int kPasswordOrdinal = 2;
inline constexpr int kEulaOrdinal = 5;

inline constexpr QLatin1String kSchedule{"schedule"};
inline constexpr QLatin1String kWeekendColumn{"WEEKEND"};
inline constexpr int kWeekendOrdinal = 22;

inline constexpr QLatin1String kWinmain{"winmain"};
inline constexpr QLatin1String kEnergyScheduleColumn{"ENERGYSCHEDULE"};
inline constexpr int kEnergyScheduleOrdinal = 1;

// The plans: ordinal day + 1 holds the day's ScanTypeCode.
inline constexpr QLatin1String kAvScan{"AVSCAN"};
inline constexpr QLatin1String kAvScanColumns[kDaysInWeek] = {
    QLatin1String{"AVMON"}, QLatin1String{"AVTUE"}, QLatin1String{"AVWED"}, QLatin1String{"AVTHU"},
    QLatin1String{"AVFRI"}, QLatin1String{"AVSAT"}, QLatin1String{"AVSUN"},
};
inline constexpr QLatin1String kDefScan{"DEFSCAN"};
inline constexpr QLatin1String kDefScanColumns[kDaysInWeek] = {
    QLatin1String{"DEFMON"}, QLatin1String{"DEFTUE"}, QLatin1String{"DEFWED"}, QLatin1String{"DEFTHU"},
    QLatin1String{"DEFFRI"}, QLatin1String{"DEFSAT"}, QLatin1String{"DEFSUN"},
};

}  // namespace store::schema
