#pragma once
// The single-threaded event model every program of the system runs on: named timers, DoEvents,
// Sleep, End, the clock and modal message boxes. Two implementations: QtRuntime (real time) and
// VirtualRuntime (a deterministic virtual clock for scenarios and tests).

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

namespace rt {

class Timer;

enum class Buttons { Ok, YesNo };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Yes, No };

struct MessageBoxRequest {
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString title;
};

// Thrown by End() under the virtual runtime so that nothing after it runs. Deliberately not a
// std::exception: the program's "errors ignored" handlers catch only rt::Error and must never
// swallow the end of the program.
struct ProgramEnded {};

// A run-time failure in the program's own code: the error a procedure's handler may catch and
// log ("an error jumps to the error step"). Number and description as the event-log texts need them.
struct Error {
    int number = 0;
    QString description;
};

// The numbers of the failures that the program raises itself.
inline constexpr int kErrorOverflow = 6;                // "Overflow"
inline constexpr int kErrorTypeMismatch = 13;           // "Type mismatch"
inline constexpr int kErrorFileNotFound = 53;           // "File not found"
inline constexpr int kErrorInvalidPropertyValue = 380;  // "Invalid property value"

class Runtime {
public:
    virtual ~Runtime() = default;

    // Local wall date and time (the machine's clock; may jump).
    virtual QDateTime now() = 0;
    // Monotonic milliseconds, never jumps, does not wrap at midnight.
    virtual qint64 tickMs() = 0;

    // Runs what is pending (due timer ticks, window events), then returns.
    virtual void doEvents() = 0;
    // Runs events as they come, waiting for the next one without using the processor, until done()
    // holds; done() is tested before the first wait and after every event. Something outside the
    // program (a process that ends, a window event) must be able to make it true: the platform's
    // notifications arrive as events.
    virtual void runEventsUntil(const std::function<bool()>& done) = 0;
    // Blocks; nothing runs meanwhile. Every timer that fell due ticks once afterwards.
    virtual void sleep(int ms) = 0;
    // Paints a shown window now with what it holds, as the system paints a window it has just shown
    // at the next look at the events; nothing else runs (no timer, no input, no notification). A
    // window the display has not shown yet is waited for, a moment at most. For a window that must
    // be seen through a Sleep.
    virtual void paintNow(QWidget& window) = 0;
    // The program ends at once with that exit status (0: it ended as it should); no unload handling
    // runs. Never returns.
    [[noreturn]] virtual void end(int exitStatus) = 0;

    virtual Answer messageBox(const MessageBoxRequest& request) = 0;
    // Whether the program's windows show on a screen. On none (the headless program, a switch run
    // without a display) nobody can answer a message box: it says its text on standard error and
    // gives its answer at once, OK, or No to a question.
    virtual bool hasScreen() { return true; }

    // Timer bookkeeping, called by Timer only.
    virtual void timerArmed(Timer* timer) = 0;
    // A resting timer woken: its next tick is due at once, then one interval after each tick.
    virtual void timerWoken(Timer* timer) { timerArmed(timer); }
    virtual void timerStopped(Timer* timer) = 0;
    virtual void timerDestroyed(Timer* timer) = 0;
};

// The process's runtime. Set once at start (QtRuntime in the programs, VirtualRuntime in tests).
Runtime& runtime();
void setRuntime(Runtime* runtime);
bool hasRuntime();

// Shorthands for the program's own code.
inline void DoEvents() { runtime().doEvents(); }
inline void Sleep(int ms) { runtime().sleep(ms); }
[[noreturn]] inline void End(int exitStatus = 0) {
    runtime().end(exitStatus);
    Q_UNREACHABLE();  // the compiler does not carry [[noreturn]] through the virtual call
}
inline QDateTime Now() { return runtime().now(); }
Answer MsgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = QString());

}  // namespace rt
