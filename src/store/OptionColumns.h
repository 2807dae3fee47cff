#pragma once
// The one description of the maintenance options: for each, its column of winmain with the
// column's ordinal, its flag and the name the flag is known by, its group (the anti-virus group is
// exclusive), and the boxes of the administration window that show it. Reading, writing and
// the registry of variables all go by this table.

#include "store/OptionFlags.h"
#include "store/Schema.h"

#include <QLatin1String>
#include <array>

namespace store {

// The groups of the options page. At most one option of AntiVirus is on.
enum class OptionGroup { Updates, WindowsTasks, Defender, AntiVirus, Shutdown };

struct OptionColumn {
    const char* column;
    int ordinal;
    qint16 OptionFlags::*flag;
    const char* name;
    OptionGroup group;
    std::array<const char*, 2> boxes;  // the second one or both may be nullptr

    constexpr bool antiVirus() const { return group == OptionGroup::AntiVirus; }
};

// Ordinal order, which is also the reading order: of several anti-virus columns holding 1 the last
// one wins. Ordinal 1 of winmain is ENERGYSCHEDULE, the scheduler switch, not an option.
// clang-format off
inline constexpr std::array<OptionColumn, 14> kOptionColumns = {{
    {"SECURITY", 2,  &OptionFlags::UpdateSecurity,         "UpdateSecurity",        OptionGroup::Updates,      {"Check13"}},
    {"SOFTWARE", 3,  &OptionFlags::UpdateSoftware,         "UpdateSoftware",        OptionGroup::Updates,      {"Check3"}},
    {"DRIVERS",  4,  &OptionFlags::UpdateDrivers,          "UpdateDrivers",         OptionGroup::Updates,      {"Check14"}},
    {"CLEAN",    5,  &OptionFlags::MaintCleanup,           "MaintCleanup",          OptionGroup::WindowsTasks, {"Check11"}},
    {"DEFRAG",   6,  &OptionFlags::MaintDefrag,            "MaintDefrag",           OptionGroup::WindowsTasks, {"Check12"}},
    {"DYNAMIC",  7,  &OptionFlags::MaintTuneup,            "MaintTuneup",           OptionGroup::WindowsTasks, {"Check15"}},
    {"Defender", 8,  &OptionFlags::SweepDefender,          "SweepDefender",         OptionGroup::Defender,     {"Check6"}},
    {"SOPHOSAV", 9,  &OptionFlags::SweepSophos,            "SweepSophos",           OptionGroup::AntiVirus,    {"Check5"}},
    {"MCAFEEAV", 10, &OptionFlags::SweepMcAfee,            "SweepMcAfee",           OptionGroup::AntiVirus,    {"Check20"}},
    {"NORTONAV", 11, &OptionFlags::SweepNorton,            "SweepNorton",           OptionGroup::AntiVirus,    {"Check7"}},
    {"AVGAV",    12, &OptionFlags::SweepAvg,               "SweepAvg",              OptionGroup::AntiVirus,    {"Check16"}},
    {"SHUTDOWN", 13, &OptionFlags::ReplaceShutdownDialog,  "ReplaceShutdownDialog", OptionGroup::Shutdown,     {"Check21", "Check22"}},
    {"innav",    14, &OptionFlags::SweepCa,                "SweepCa",               OptionGroup::AntiVirus,    {"Check18"}},
    {"ZONEA",    15, &OptionFlags::SweepZoneAlarm,         "SweepZoneAlarm",        OptionGroup::AntiVirus,    {"Check4"}},
}};
// clang-format on

// The row of a flag, found at compile time.
consteval const OptionColumn& optionColumn(qint16 OptionFlags::*flag) {
    for (const OptionColumn& option : kOptionColumns) {
        if (option.flag == flag) return option;
    }
    throw "a flag without a column";
}

namespace detail {
constexpr bool optionsFollowTheSchedulerSwitch() {
    int ordinal = schema::kEnergyScheduleOrdinal;
    for (const OptionColumn& option : kOptionColumns) {
        if (option.ordinal != ++ordinal) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::optionsFollowTheSchedulerSwitch(), "the options are winmain's columns after ENERGYSCHEDULE");

}  // namespace store
