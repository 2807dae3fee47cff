#pragma once
// Procedures of libraries that build on the core (maintenance runner, console) which the core's
// own code calls. Those libraries install them when the program starts; unset hooks do nothing.

#include <functional>

namespace core {

struct Hooks {
    std::function<void()> MAINT_RUN;
    std::function<void()> MAINT_UPDATES;
    std::function<void()> MAINT_AV;
    std::function<void()> MAINT_WIN;
    std::function<void()> loadLogin;      // the login window of the console
    std::function<void()> loadVirusWarn;  // the infection report
    std::function<void()> unloadVirusWarn;
    std::function<void()> CheckMaintRecent;
    std::function<void()> WriteMaintStamp;
};

Hooks& hooks();

// Calls a hook if it is set.
inline void callHook(const std::function<void()>& hook) {
    if (hook) hook();
}

// The maintenance sequence: its four steps, always all four in this order.
inline void runMaintenance() {
    auto& h = hooks();
    callHook(h.MAINT_RUN);
    callHook(h.MAINT_UPDATES);
    callHook(h.MAINT_AV);
    callHook(h.MAINT_WIN);
}

}  // namespace core
