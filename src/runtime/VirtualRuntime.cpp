#include "runtime/VirtualRuntime.h"

#include "runtime/RuntimeLog.h"
#include "runtime/Timer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace rt {

namespace {

// A DoEvents that finds nothing to run lets this much virtual time pass, so that a loop polling
// the tick count around DoEvents reaches its end.
constexpr qint64 kIdleStep_ms = 1;

QDateTime defaultWallClock() { return QDateTime(QDate(2026, 1, 5), QTime(0, 0), Qt::LocalTime); }

}  // namespace

VirtualRuntime::VirtualRuntime() : m_wallAtSet(defaultWallClock()) { m_timers.reserve(32); }

VirtualRuntime::~VirtualRuntime() {
    // Timers that outlive this runtime must not report to it any more.
    if (hasRuntime() && &runtime() == this) setRuntime(nullptr);
}

QDateTime VirtualRuntime::now() { return m_wallAtSet.addMSecs(m_mono_ms - m_monoAtSet); }

void VirtualRuntime::setWallClock(const QDateTime& local) {
    m_wallAtSet = local;
    m_monoAtSet = m_mono_ms;
}

void VirtualRuntime::timerArmed(Timer* timer) {
    if (m_ended) return;
    timer->dueMs = m_mono_ms + timer->interval();
    timer->armSeq = ++m_armCounter;
    if (std::find(m_timers.begin(), m_timers.end(), timer) == m_timers.end()) m_timers.push_back(timer);
}

void VirtualRuntime::timerWoken(Timer* timer) {
    timerArmed(timer);
    timer->dueMs = m_mono_ms;
}

void VirtualRuntime::timerStopped(Timer* timer) { std::erase(m_timers, timer); }

void VirtualRuntime::timerDestroyed(Timer* timer) { std::erase(m_timers, timer); }

Timer* VirtualRuntime::nextDueTimer(qint64 limit_ms, quint64 pass) {
    Timer* best = nullptr;
    for (Timer* t : m_timers) {
        // A handler that runs innermost is not entered again; it stays due until it returns.
        if (t->dueMs > limit_ms || !t->mayFire() || (pass != 0 && t->passMark == pass)) continue;
        if (!best || t->dueMs < best->dueMs || (t->dueMs == best->dueMs && t->armSeq < best->armSeq)) best = t;
    }
    return best;
}

void VirtualRuntime::runTick(Timer* timer) {
    // The next period runs from the start of this tick, so that a tick inside another handler's
    // event pump (Timer::mayFire) comes one interval later, not at every pump. A handler that
    // stops or re-arms its timer sets its own due time.
    timer->dueMs = m_mono_ms + timer->interval();
    timer->fire();
}

bool VirtualRuntime::hasWorldEventDue(qint64 limit_ms, qint64* at_ms) const {
    const WorldEvent* best = nullptr;
    for (const WorldEvent& e : m_world)
        if (e.at_ms <= limit_ms && (!best || e.at_ms < best->at_ms || (e.at_ms == best->at_ms && e.id < best->id)))
            best = &e;
    if (best && at_ms) *at_ms = best->at_ms;
    return best != nullptr;
}

bool VirtualRuntime::runOneWorldEvent(qint64 limit_ms, Input input) {
    auto best = m_world.end();
    for (auto it = m_world.begin(); it != m_world.end(); ++it)
        if (it->at_ms <= limit_ms && (input == Input::Delivered || !it->input) &&
            (best == m_world.end() || it->at_ms < best->at_ms || (it->at_ms == best->at_ms && it->id < best->id)))
            best = it;
    if (best == m_world.end()) return false;
    m_mono_ms = std::max(m_mono_ms, best->at_ms);
    // Out of the queue before it runs: the event may schedule others or reach a nested run.
    const std::function<void()> fn = std::move(best->fn);
    m_world.erase(best);
    fn();
    return true;
}

void VirtualRuntime::runWorldUntil(qint64 t_ms, Input input) {
    // The world goes on after the program has ended; only the program's timers are gone.
    while (runOneWorldEvent(t_ms, input)) {
    }
    m_mono_ms = std::max(m_mono_ms, t_ms);
}

void VirtualRuntime::moveClockTo(qint64 t_ms) { runWorldUntil(t_ms, Input::Held); }

quint64 VirtualRuntime::scheduleWorldEvent(qint64 at_ms, std::function<void()> fn) {
    const quint64 id = ++m_worldCounter;
    m_world.push_back(WorldEvent{at_ms, id, std::move(fn)});
    return id;
}

quint64 VirtualRuntime::scheduleInputEvent(qint64 at_ms, std::function<void()> fn) {
    const quint64 id = scheduleWorldEvent(at_ms, std::move(fn));
    m_world.back().input = true;
    return id;
}

void VirtualRuntime::cancelWorldEvent(quint64 id) {
    std::erase_if(m_world, [id](const WorldEvent& e) { return e.id == id; });
}

void VirtualRuntime::doEvents() {
    if (m_ended) return;
    while (runOneWorldEvent(m_mono_ms, Input::Delivered)) {
        if (m_ended) return;
    }
    // Each timer ticks at most once per pass, as a window timer's message is generated at most once
    // per look at the queue; a handler that always runs longer than its interval thus cannot keep
    // one DoEvents from returning.
    const quint64 pass = ++m_passCounter;
    bool ranSomething = false;
    while (Timer* t = nextDueTimer(m_mono_ms, pass)) {
        t->passMark = pass;
        ranSomething = true;
        runTick(t);
        if (m_ended) return;
    }
    sendPostedQtEvents();
    if (!ranSomething && !m_ended) runWorldUntil(m_mono_ms + kIdleStep_ms, Input::Delivered);
}

void VirtualRuntime::sendPostedQtEvents() {
    if (!m_pumpQt || !QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void VirtualRuntime::runEventsUntil(const std::function<bool()>& done) {
    constexpr qint64 kNoLimit_ms = std::numeric_limits<qint64>::max();
    while (!m_ended) {
        sendPostedQtEvents();
        if (m_ended || done()) return;
        // The clock moves straight to the next thing that happens: a timer's tick or the world's
        // next event (the process ending, the user's next action).
        Timer* t = nextDueTimer(kNoLimit_ms, 0);
        qint64 world_ms = 0;
        const bool world = hasWorldEventDue(kNoLimit_ms, &world_ms);
        if (!t && !world) {
            qCWarning(lcRuntime, "a wait with nothing left that could end it returns");
            return;
        }
        if (world && (!t || world_ms <= std::max(t->dueMs, m_mono_ms))) {
            runOneWorldEvent(kNoLimit_ms, Input::Delivered);
            continue;
        }
        m_mono_ms = std::max(m_mono_ms, t->dueMs);
        runTick(t);
    }
}

void VirtualRuntime::sleep(int ms) {
    if (m_ended) return;
    moveClockTo(m_mono_ms + std::max(ms, 0));
}

void VirtualRuntime::paintNow(QWidget& window) {
    if (window.isVisible()) (void)window.grab();
}

void VirtualRuntime::advance(qint64 d_ms) {
    const qint64 end_ms = m_mono_ms + std::max<qint64>(d_ms, 0);
    if (m_ended) {
        runWorldUntil(end_ms, Input::Delivered);
        return;
    }
    while (!m_ended && m_mono_ms <= end_ms) {
        Timer* t = nextDueTimer(end_ms, 0);
        qint64 world_ms = 0;
        const bool world = hasWorldEventDue(end_ms, &world_ms);
        if (!t && !world) break;
        // The world goes first at a moment it shares with a timer tick, and so does input that a
        // Sleep held back (it is overdue).
        if (world && (!t || world_ms <= std::max(t->dueMs, m_mono_ms))) {
            runOneWorldEvent(end_ms, Input::Delivered);
            continue;
        }
        m_mono_ms = std::max(m_mono_ms, t->dueMs);
        runTick(t);
    }
    // Input that a Sleep held back while the clock went past the end reaches the program when the
    // sleeping handler returns, as it would from the message loop.
    while (!m_ended && runOneWorldEvent(m_mono_ms, Input::Delivered)) {
    }
    if (!m_ended) m_mono_ms = std::max(m_mono_ms, end_ms);
}

void VirtualRuntime::end(int exitStatus) {
    if (m_onEnd && !m_ended) m_onEnd(exitStatus);
    m_ended = true;
    m_timers.clear();
    throw ProgramEnded{};
}

void VirtualRuntime::restart() {
    m_ended = false;
    m_timers.clear();
}

Answer VirtualRuntime::messageBox(const MessageBoxRequest& request) {
    if (!m_messageBox) throw Error{0, QStringLiteral("no answer for message box: ") + request.text};
    return m_messageBox(request);
}

}  // namespace rt
