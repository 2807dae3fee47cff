#include "runtime/Timer.h"

#include "runtime/Registry.h"
#include "runtime/Runtime.h"

namespace rt {

namespace {
// The timer whose handler runs innermost on the program's one thread; null between handlers.
const Timer* g_innermost = nullptr;
}  // namespace

Timer::Timer(QString fullName, std::function<void()> onTick)
    : m_name(std::move(fullName)), m_onTick(std::move(onTick)) {
    Registry::instance().addTimer(this);
}

Timer::~Timer() {
    if (m_destroyedFlag) *m_destroyedFlag = true;
    if (hasRuntime()) runtime().timerDestroyed(this);
    Registry::instance().removeTimer(this);
}

void Timer::setInterval(int interval_ms) {
    m_interval_ms = interval_ms > 0 ? interval_ms : 0;
    // Any interval > 0, also the same one again, starts a fresh period.
    armOrStop();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;  // re-enabling an enabled timer keeps its period
    m_enabled = enabled;
    armOrStop();
}

void Timer::armOrStop() {
    if (!armed()) m_resting = false;
    if (!hasRuntime() || m_resting) return;
    if (armed())
        runtime().timerArmed(this);
    else
        runtime().timerStopped(this);
}

void Timer::rest() {
    if (!armed() || m_resting) return;
    m_resting = true;
    if (hasRuntime()) runtime().timerStopped(this);
}

void Timer::wake() {
    if (!m_resting) return;
    m_resting = false;
    if (hasRuntime() && armed()) runtime().timerWoken(this);
}

bool Timer::mayFire() const { return !m_running || g_innermost != this; }

void Timer::fire() {
    if (!m_onTick) return;
    // A copy, so that a handler that destroys its own timer does not destroy the running callable.
    const std::function<void()> onTick = m_onTick;
    bool destroyed = false;
    bool* const outerFlag = m_destroyedFlag;
    const bool outerRunning = m_running;
    const Timer* const outerInnermost = g_innermost;
    m_destroyedFlag = &destroyed;
    m_running = true;
    g_innermost = this;
    struct Restore {
        Timer* timer;
        bool& destroyed;
        bool* outerFlag;
        bool outerRunning;
        const Timer* outerInnermost;
        ~Restore() {
            g_innermost = outerInnermost;
            if (destroyed) {
                if (outerFlag) *outerFlag = true;
                return;
            }
            timer->m_running = outerRunning;
            timer->m_destroyedFlag = outerFlag;
        }
    } restore{this, destroyed, outerFlag, outerRunning, outerInnermost};
    onTick();
}

}  // namespace rt
