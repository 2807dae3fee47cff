/*
 * Holds the single process-wide Settings object and publishes each of its members to the runtime
 * registry as a named variable. Each registered getter reads the live object at call time and
 * turns the member into text through the varText overload matching its type. Schedule and plan
 * members are flattened into one joined list.
 */
#include "store/Settings.h"

#include "runtime/Registry.h"
#include "store/OptionColumns.h"
#include "store/ScheduleColumns.h"

#include <QStringList>

namespace store {

namespace {

// The text forms the scenario runner reads: arrays joined by commas, the schedule's texts in their
// stored order.
QString varText(const QString& text) { return rt::varText(text); }

// Integer members such as WeekendOff and SchedulerOff.
QString varText(qint16 value) { return rt::varText(value); }

// The 21 texts come out in kScheduleColumns order: Monday's Start, Finish and Security first,
// Sunday's Security last.
QString varText(const WeeklySchedule& week) {
    QStringList texts;
    for (const ScheduleColumn& column : kScheduleColumns) texts << week.day(column.day).*column.text;
    return rt::varText(texts);
}

// Each day's code is written as its integer, so Quick gives 0 and Full gives 2.
QString varText(const ScanPlan& plan) {
    QStringList codes;
    for (const ScanTypeCode code : plan) codes << rt::varText(int(code));
    return rt::varText(codes);
}

}  // namespace

// Created on first use; every caller shares this one instance.
Settings& settings() {
    static Settings s_settings;
    return s_settings;
}

// Assigning a default Settings also resets the inherited option flags.
void resetSettings() { settings() = Settings{}; }

void registerSettingsVars() {
    auto& registry = rt::Registry::instance();
    // The getter captures only the member pointer and calls settings() on every read, so it sees
    // later assignments and a resetSettings.
    const auto add = [&registry](const char* name, auto member) {
        registry.addVar(QLatin1String(name), [member] { return varText(settings().*member); });
    };
    add("AccountName", &Settings::AccountName);
    add("AdminPassword", &Settings::AdminPassword);
    add("EulaAccepted", &Settings::EulaAccepted);
    add("WeekSchedule", &Settings::WeekSchedule);
    add("WeekendOff", &Settings::WeekendOff);
    add("SchedulerOff", &Settings::SchedulerOff);
    // The option flags are registered from their own table, under the names that table gives.
    for (const OptionColumn& option : kOptionColumns) add(option.name, option.flag);
    add("AvScanPlan", &Settings::AvScanPlan);
    add("DefenderScanPlan", &Settings::DefenderScanPlan);
}

}  // namespace store
