#pragma once
// A named window timer with the program's semantics: setting the interval to N > 0 (re)starts it,
// 0 stops it; the enabled flag is separate (pause and continue). Handlers read their own interval.

#include <QString>
#include <functional>

// Declares a timer of a form as a member of the form's class: the timer is registered as
// "<form>.<member>" (e.g. "Lullmeter.Timer3") and ticks the form's handler <member>_Timer. The name
// is written once, where the timer is declared.
#define RT_FORM_TIMER(member) \
    ::rt::Timer member = ::rt::Timer(formName() + QStringLiteral("." #member), [this] { member##_Timer(); })

namespace rt {

class Timer {
public:
    // fullName is the form's name and the timer's own, e.g. "Lullmeter.Timer3".
    Timer(QString fullName, std::function<void()> onTick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const QString& name() const { return m_name; }

    void setInterval(int interval_ms);
    int interval() const { return m_interval_ms; }

    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    // Armed: interval > 0 and enabled.
    bool armed() const { return m_interval_ms > 0 && m_enabled; }

    // A handler that knows its next ticks would find nothing new lets its timer rest: the timer
    // keeps its interval and enabled flag, but ticks again only when woken: at once, then at its
    // interval.
    // Setting the interval meanwhile keeps it resting; stopping or disabling it ends the rest.
    void rest();
    void wake();
    bool resting() const { return m_resting; }

    // Runs the handler (called by the runtime). The handler may destroy its own timer (a form that
    // unloads itself from its timer); fire() then returns without touching the object again.
    void fire();
    bool running() const { return m_running; }

    // Whether the runtime may run the handler now, the one rule of both runtimes. Not while the
    // timer's own handler is the innermost one running: its own DoEvents never runs it again (the
    // tick waits until it returns). But while another timer's handler runs inside it, the timer
    // ticks in that handler's event pumps as a window timer does: a watcher whose tick let the
    // countdown's last tick start the whole energy-save sequence keeps watching through it. A
    // handler that must not run twice stops its timer before its long work, as the program's do.
    bool mayFire() const;

    // Bookkeeping owned by the runtime implementation.
    qint64 dueMs = 0;
    quint64 armSeq = 0;
    quint64 passMark = 0;  // the DoEvents pass that last ran it (virtual runtime)
    void* backendData = nullptr;

private:
    void armOrStop();

    QString m_name;
    std::function<void()> m_onTick;
    int m_interval_ms = 0;
    bool m_enabled = true;
    bool m_running = false;
    bool m_resting = false;
    bool* m_destroyedFlag = nullptr;  // set while fire() runs, so that it sees its own destruction
};

}  // namespace rt
