#pragma once
// A tiny program for the runner's own tests: one form with a control of every kind the runner
// knows, a timer, a tray icon with a menu, variables, an event-log entry, a process start and a
// message box, all registered as the real programs register theirs.

#include "runtime/Form.h"
#include "runtime/Menu.h"
#include "runtime/Timer.h"

#include <memory>

namespace scenario::test {

class FakeProgram {
public:
    // Registers "lullmeter" with the runner; the instance lives until reset().
    static void registerWithRunner();
    static void reset();
};

}  // namespace scenario::test
