#pragma once
// Waiting in a test for what the event loop brings, never for a fixed time.

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace hosttest {

inline constexpr int kEventWait_ms = 20000;

// Runs the event loop until the condition holds or the wait is over; whether it holds.
template <class Condition>
bool eventsUntil(Condition condition, int wait_ms = kEventWait_ms) {
    QDeadlineTimer deadline(wait_ms);
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

}  // namespace hosttest
