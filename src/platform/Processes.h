#pragma once
// Starting Windows command lines, polling their processes, and running a console command with its
// output on a pipe.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

constexpr int kStillActive = 259;

// Window styles of a start: 0 hidden, 1 normal with focus, 2 minimised with focus.
enum WindowStyle { StyleHidden = 0, StyleNormalFocus = 1, StyleMinimizedFocus = 2 };

class ConsoleRun {
public:
    virtual ~ConsoleRun() = default;
    // Reads at most max_bytes; blocks until the process writes something or the pipe breaks.
    // nullopt when the read fails (the pipe broke: every holder of the write end has closed it).
    virtual std::optional<QByteArray> read(int max_bytes) = 0;
};

class Processes {
public:
    virtual ~Processes() = default;

    // Starts the command line in the given window style; returns the process id, 0 on failure.
    virtual qint64 start(const QString& commandLine, int windowStyle) = 0;

    // Exit code of a started process: kStillActive while it runs. nullopt when the process cannot
    // be opened or queried (unknown id, 0).
    virtual std::optional<int> exitCode(qint64 pid) = 0;

    // Calls onEnded once, as an event of the program's event loop, when the process has ended, so
    // that a wait needs no polling (rt::Runtime::runEventsUntil). A process that has ended already,
    // or an id that is not known (0 included), is reported at the next event.
    virtual void notifyEnded(qint64 pid, std::function<void()> onEnded) = 0;

    // Starts the command line hidden with standard output and error on a pipe. nullptr when the
    // pipe cannot be made or the process not started.
    virtual std::unique_ptr<ConsoleRun> startConsole(const QString& commandLine) = 0;
};

}  // namespace platform
