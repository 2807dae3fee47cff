// Waiting for an outside program, and the three step watchdogs that end such a wait.

#include "common/LogEvent.h"
#include "core/Lullmeter.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "runtime/Runtime.h"

namespace core {

namespace {
constexpr int kPoll_ms = 500;
// At 500 ms per poll, five polls put 2500 ms of sleep behind a step before StepRan is set.
constexpr int kPollsBeforeRan = 5;
constexpr int kDefragLimit = 3610;
constexpr int kCleanupLimit = 1810;
constexpr int kSweepLimit = 7210;

// Each tick clears StepTimedOut and adds one to the WatchdogTicks shared by all three watchdogs;
// at the limit the timer stops and StepTimedOut becomes 1 for WaitFor to see. A stopped timer's
// tick does nothing.
void watchdogTick(rt::Timer& timer, int limit) {
    if (timer.interval() == 0) return;
    auto& s = state();
    s.StepTimedOut = 0;
    s.WatchdogTicks += 1;
    if (s.WatchdogTicks >= limit) {
        timer.setInterval(0);
        s.StepTimedOut = 1;
    }
}
}  // namespace

// The exit code is read before the sleep, so a finished program is noticed one 500 ms sleep later;
// a timeout wins over an ended program in the same poll.
void Lullmeter::WaitFor(const QString& lsFilePath) {
    auto& s = state();
    auto* processes = platform::get().processes;
    int polls = 0;
    s.StepRan = 0;
    s.StepTimedOut = 0;
    qint64 pid = 0;
    pid = processes->start(lsFilePath, s.ShellWindowStyle);
    for (;;) {
        rt::DoEvents();
        // Without a process the code read is 0, which ends the wait after this poll.
        const int exitCode = pid != 0 ? processes->exitCode(pid).value_or(0) : 0;
        rt::DoEvents();
        rt::Sleep(kPoll_ms);
        rt::DoEvents();
        if (s.StepTimedOut == 1) {
            common::LogEvent(platform::EventError, common::EventIdGeneral,
                             QStringLiteral("Lullmeter, ") + s.StepTitle + QStringLiteral(" Timed out"));
            return;
        }
        polls += 1;
        // A program that ends within four polls leaves StepRan at 0.
        if (polls >= kPollsBeforeRan) s.StepRan = 1;
        if (exitCode != platform::kStillActive) return;
    }
}

void Lullmeter::Timer17_Timer() { watchdogTick(Timer17, kDefragLimit); }
void Lullmeter::Timer21_Timer() { watchdogTick(Timer21, kCleanupLimit); }
void Lullmeter::Timer22_Timer() { watchdogTick(Timer22, kSweepLimit); }

}  // namespace core
