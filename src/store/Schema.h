#pragma once
// Table and column names of the settings database. Every table has a key column at ordinal 0 that
// the program never touches; the data columns below follow it in ordinal order.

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
inline constexpr int kScheduleTextCount = 21;
inline constexpr QLatin1String kScheduleTextColumns[kScheduleTextCount] = {
    QLatin1String{"MONSTART"}, QLatin1String{"MONFIN"},   QLatin1String{"MONSEC"},   QLatin1String{"TUESTART"},
    QLatin1String{"TUEFIN"},   QLatin1String{"TUESEC"},   QLatin1String{"WEDSTART"}, QLatin1String{"WEDFIN"},
    QLatin1String{"WEDSEC"},   QLatin1String{"THUSTART"}, QLatin1String{"THUFIN"},   QLatin1String{"THUSEC"},
    QLatin1String{"FRISTART"}, QLatin1String{"FRIFIN"},   QLatin1String{"FRISEC"},   QLatin1String{"SATSTART"},
    QLatin1String{"SATFIN"},   QLatin1String{"SATSEC"},   QLatin1String{"SUNSTART"}, QLatin1String{"SUNFIN"},
    QLatin1String{"SUNSEC"},
};
inline constexpr QLatin1String kWeekendColumn{"WEEKEND"};
inline constexpr int kWeekendOrdinal = 22;

inline constexpr QLatin1String kWinmain{"winmain"};
inline constexpr QLatin1String kEnergyScheduleColumn{"ENERGYSCHEDULE"};
inline constexpr QLatin1String kSecurityColumn{"SECURITY"};
inline constexpr QLatin1String kSoftwareColumn{"SOFTWARE"};
inline constexpr QLatin1String kDriversColumn{"DRIVERS"};
inline constexpr QLatin1String kCleanColumn{"CLEAN"};
inline constexpr QLatin1String kDefragColumn{"DEFRAG"};
inline constexpr QLatin1String kDynamicColumn{"DYNAMIC"};
inline constexpr QLatin1String kDefenderColumn{"Defender"};
inline constexpr QLatin1String kSophosColumn{"SOPHOSAV"};
inline constexpr QLatin1String kMcAfeeColumn{"MCAFEEAV"};
inline constexpr QLatin1String kNortonColumn{"NORTONAV"};
inline constexpr QLatin1String kAvgColumn{"AVGAV"};
inline constexpr QLatin1String kShutdownColumn{"SHUTDOWN"};
inline constexpr QLatin1String kCaColumn{"innav"};
inline constexpr QLatin1String kZoneAlarmColumn{"ZONEA"};
inline constexpr int kWinmainColumnCount = 15;
// Ordinal order: ordinal i + 1 holds kWinmainColumns[i].
inline constexpr QLatin1String kWinmainColumns[kWinmainColumnCount] = {
    kEnergyScheduleColumn, kSecurityColumn, kSoftwareColumn, kDriversColumn, kCleanColumn,
    kDefragColumn,         kDynamicColumn,  kDefenderColumn, kSophosColumn,  kMcAfeeColumn,
    kNortonColumn,         kAvgColumn,      kShutdownColumn, kCaColumn,      kZoneAlarmColumn,
};
inline constexpr int kEnergyScheduleOrdinal = 1;

inline constexpr int kPlanDayCount = 7;
inline constexpr QLatin1String kAvScan{"AVSCAN"};
inline constexpr QLatin1String kAvScanColumns[kPlanDayCount] = {
    QLatin1String{"AVMON"}, QLatin1String{"AVTUE"}, QLatin1String{"AVWED"}, QLatin1String{"AVTHU"},
    QLatin1String{"AVFRI"}, QLatin1String{"AVSAT"}, QLatin1String{"AVSUN"},
};
inline constexpr QLatin1String kDefScan{"DEFSCAN"};
inline constexpr QLatin1String kDefScanColumns[kPlanDayCount] = {
    QLatin1String{"DEFMON"}, QLatin1String{"DEFTUE"}, QLatin1String{"DEFWED"}, QLatin1String{"DEFTHU"},
    QLatin1String{"DEFFRI"}, QLatin1String{"DEFSAT"}, QLatin1String{"DEFSUN"},
};

}  // namespace store::schema
