#pragma once
// The daemon's tests run its parts on an event loop without widgets, as lullmeterd does, and wait
// for what the loop brings, never for a fixed time.

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace daemontest {

inline void ensureCoreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "daemon_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// Runs the event loop until the condition holds or the wait is over; whether it holds.
template <class Condition>
bool eventsUntil(Condition condition, int wait_ms = 20000) {
    QDeadlineTimer deadline(wait_ms);
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

}  // namespace daemontest
