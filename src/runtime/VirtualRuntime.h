#pragma once
// Deterministic virtual time: a virtual monotonic clock, a wall clock that can jump, and a queue of
// due timer ticks ordered by due time, then by arming order. World events (the simulated machine's
// own happenings, scheduled scenario statements) run at their moment whatever the program is
// doing, also inside Sleep.

#include "runtime/Runtime.h"

#include <QDateTime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace rt {

class VirtualRuntime : public Runtime {
public:
    VirtualRuntime();
    ~VirtualRuntime() override;

    // Runtime
    QDateTime now() override;
    qint64 tickMs() override { return m_mono_ms; }
    void doEvents() override;
    void runEventsUntil(const std::function<bool()>& done) override;
    void sleep(int ms) override;
    // No display shows the windows here: the window's picture is made, so its painting runs.
    void paintNow(QWidget& window) override;
    [[noreturn]] void end(int exitStatus) override;
    Answer messageBox(const MessageBoxRequest& request) override;
    void timerArmed(Timer* timer) override;
    void timerWoken(Timer* timer) override;
    void timerStopped(Timer* timer) override;
    void timerDestroyed(Timer* timer) override;

    // Set the wall clock; timers are not run and keep their monotonic due times.
    void setWallClock(const QDateTime& local);

    // Lets virtual time pass by d, running everything due up to and including the end. A handler
    // that sleeps or waits may carry the clock past the end; the run ends when it returns.
    void advance(qint64 d_ms);

    // Schedules a world event at an absolute monotonic time. Events at one time run in the order
    // they were scheduled. Returns an id usable with cancelWorldEvent.
    quint64 scheduleWorldEvent(qint64 at_ms, std::function<void()> fn);
    // Schedules the user's input (a click, a key in a window, a menu choice) at a time: in the one
    // queue with the world events, but delivered as real input is, at an event pump (DoEvents, or
    // between handlers); one that falls inside a Sleep or a blocking wait waits for the next pump.
    quint64 scheduleInputEvent(qint64 at_ms, std::function<void()> fn);
    void cancelWorldEvent(quint64 id);

    // Moves the clock to t (>= now) for a Sleep or a blocking wait, running the world events on the
    // way, but no timer and no input.
    void moveClockTo(qint64 t_ms);

    // Called for every message box; the scenario runner answers with its queued answers.
    using MessageBoxHandler = std::function<Answer(const MessageBoxRequest&)>;
    void setMessageBoxHandler(MessageBoxHandler handler) { m_messageBox = std::move(handler); }

    // Called by end() with the exit status before it throws ProgramEnded (the runner records the end).
    void setEndHandler(std::function<void(int exitStatus)> handler) { m_onEnd = std::move(handler); }

    // Window events pumped by doEvents (posted Qt events); off in pure unit tests.
    void setPumpQtEvents(bool on) { m_pumpQt = on; }

    bool ended() const { return m_ended; }
    // Takes a new program after the last one ended: no timer is armed, the clocks go on.
    void restart();

private:
    // The earliest due timer up to limit_ms (ties: earliest arming); pass != 0 skips timers that
    // already ticked in that DoEvents pass.
    Timer* nextDueTimer(qint64 limit_ms, quint64 pass);
    void runTick(Timer* timer);
    // Posted events and deferred deletions only: the native event dispatcher has nothing the
    // virtual machine needs, and polling it at every DoEvents would cost more than the run itself.
    void sendPostedQtEvents();
    // Pumps run the input with the world events; Sleep and blocking waits hold it back.
    enum class Input { Delivered, Held };
    bool hasWorldEventDue(qint64 limit_ms, qint64* at_ms) const;
    bool runOneWorldEvent(qint64 limit_ms, Input input);
    void runWorldUntil(qint64 t_ms, Input input);

    qint64 m_mono_ms = 0;
    QDateTime m_wallAtSet;
    qint64 m_monoAtSet = 0;
    quint64 m_armCounter = 0;
    std::vector<Timer*> m_timers;  // every armed timer
    struct WorldEvent {
        qint64 at_ms;
        quint64 id;
        std::function<void()> fn;
        bool input = false;
    };
    std::vector<WorldEvent> m_world;
    quint64 m_worldCounter = 0;
    quint64 m_passCounter = 0;
    MessageBoxHandler m_messageBox;
    std::function<void(int exitStatus)> m_onEnd;
    bool m_pumpQt = true;
    bool m_ended = false;
};

}  // namespace rt
