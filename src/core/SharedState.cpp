/*
 * Holds the one process-wide SharedState and makes its members readable by name through
 * rt::Registry. registerStateVars adds one variable per member, and each variable reads g_state
 * when it is asked, so values set later, or restored by resetState, are seen without registering
 * again.
 */
#include "core/SharedState.h"

#include "runtime/Registry.h"

namespace core {

namespace {
// Every caller of state() works on this one object.
SharedState g_state;
}

SharedState& state() { return g_state; }

// Assigns a default-constructed state, so every member returns to its initial value in place and
// references taken from state() stay valid.
void resetState() { g_state = SharedState(); }

void registerStateVars() {
    auto& reg = rt::Registry::instance();
    // member is a pointer to a data member, captured by value, so one generic lambda serves
    // members of each type that rt::varText accepts.
    auto add = [&reg](const char* name, auto member) {
        reg.addVar(QString::fromLatin1(name), [member] { return rt::varText(g_state.*member); });
    };
    add("RequestMode", &SharedState::RequestMode);
    add("ConsoleRequested", &SharedState::ConsoleRequested);
    add("ConsoleOpen", &SharedState::ConsoleOpen);
    add("ConsoleSession", &SharedState::ConsoleSession);
    add("UserDelayed", &SharedState::UserDelayed);
    add("EnergyBarLoaded", &SharedState::EnergyBarLoaded);
    add("EnergyBarCentred", &SharedState::EnergyBarCentred);
    add("CountdownSeconds", &SharedState::CountdownSeconds);
    add("ClockSeconds", &SharedState::ClockSeconds);
    add("ClockMinutes", &SharedState::ClockMinutes);
    add("CountdownText", &SharedState::CountdownText);
    add("CpuPercent", &SharedState::CpuPercent);
    add("MaintenanceRecent", &SharedState::MaintenanceRecent);
    add("UserLoggedOn", &SharedState::UserLoggedOn);
    add("LoggedOnUserName", &SharedState::LoggedOnUserName);
    add("ZoneAlarmScanWindow", &SharedState::ZoneAlarmScanWindow);
    add("ZoneAlarmResult", &SharedState::ZoneAlarmResult);
    add("ShellWindowStyle", &SharedState::ShellWindowStyle);
    add("WatchdogTicks", &SharedState::WatchdogTicks);
    add("StepTimedOut", &SharedState::StepTimedOut);
    add("StepRan", &SharedState::StepRan);
    add("StepTitle", &SharedState::StepTitle);
    add("StepWindowText", &SharedState::StepWindowText);
    add("WindowsDir", &SharedState::WindowsDir);
    add("SystemDir", &SharedState::SystemDir);
    add("VersionText", &SharedState::VersionText);
    // The pointer position is registered as one variable of two numbers, x then y, kept in two
    // members of different widths.
    reg.addVar(QStringLiteral("LastPointerPos"), [] {
        return rt::varText(QStringList{QString::number(g_state.LastPointerX), QString::number(g_state.LastPointerY)});
    });
}

}  // namespace core
