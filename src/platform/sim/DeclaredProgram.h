#pragma once
// What a declared outside program does when a command line naming it is started.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace sim {

struct DeclaredProgram {
    QString path;        // as declared (Windows path or bare name)
    qint64 runs_ms = 0;  // 0: ends at once
    int exitCode = 0;
    bool fails = false;  // the start fails: no process
    QStringList output;  // written at the start, each line with CR LF, one read each (split at 256 bytes)

    // A line written at its time after the start. A program with such lines keeps its output open
    // until it ends; a line due after the program's end is never written.
    struct TimedOutput {
        QString text;
        qint64 after_ms = 0;
    };
    std::vector<TimedOutput> timedOutput;

    struct TimedFile {
        QString path;         // Windows path
        qint64 after_ms = 0;  // from the program's start
        QByteArray content;   // lines joined by CR LF, ending with CR LF
    };
    std::vector<TimedFile> files;

    struct Window {
        QString title;
        qint64 after_ms = 0;                   // from the program's start
        std::optional<qint64> closesAfter_ms;  // from the window's appearance; none: closes when the program ends
        bool ignoresClose = false;
    };
    std::vector<Window> windows;

    struct Child {
        QString title;
        qint64 after_ms = 0;  // from the program's start
        int windowIndex = 0;  // the window declared last before it
    };
    std::vector<Child> children;
};

}  // namespace sim
