#include "store/Settings.h"

#include "runtime/Registry.h"

namespace store {

Settings& settings() {
    static Settings s_settings;
    return s_settings;
}

void resetSettings() { settings() = Settings{}; }

void registerSettingsVars() {
    auto& registry = rt::Registry::instance();
    const auto add = [&registry](const char* name, auto member) {
        registry.addVar(QLatin1String(name), [member] { return rt::varText(settings().*member); });
    };
    add("AccountName", &Settings::AccountName);
    add("AdminPassword", &Settings::AdminPassword);
    add("EulaAccepted", &Settings::EulaAccepted);
    add("WeekSchedule", &Settings::WeekSchedule);
    add("WeekendOff", &Settings::WeekendOff);
    add("SchedulerOff", &Settings::SchedulerOff);
    add("UpdateSecurity", &Settings::UpdateSecurity);
    add("UpdateSoftware", &Settings::UpdateSoftware);
    add("UpdateDrivers", &Settings::UpdateDrivers);
    add("MaintCleanup", &Settings::MaintCleanup);
    add("MaintDefrag", &Settings::MaintDefrag);
    add("MaintTuneup", &Settings::MaintTuneup);
    add("SweepDefender", &Settings::SweepDefender);
    add("SweepSophos", &Settings::SweepSophos);
    add("SweepMcAfee", &Settings::SweepMcAfee);
    add("SweepNorton", &Settings::SweepNorton);
    add("SweepAvg", &Settings::SweepAvg);
    add("SweepCa", &Settings::SweepCa);
    add("SweepZoneAlarm", &Settings::SweepZoneAlarm);
    add("ReplaceShutdownDialog", &Settings::ReplaceShutdownDialog);
    add("AvScanPlan", &Settings::AvScanPlan);
    add("DefenderScanPlan", &Settings::DefenderScanPlan);
}

}  // namespace store
