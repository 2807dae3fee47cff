/*
 * Simulated process facility. launch matches a command line to a declared program, and run
 * schedules that program's files, windows and end as World events under a new pid. startConsole
 * also turns the program's output into timed pipe chunks. exitCode and notifyEnded answer from the
 * stored end time, so a process runs only in virtual time; m_processes and m_nextPid carry the
 * state between calls.
 */
#include "platform/sim/SimProcesses.h"

#include "platform/CommandLine.h"
#include "platform/sim/SimConsoleRun.h"
#include "platform/sim/SimLog.h"
#include "platform/sim/World.h"
#include "runtime/VirtualRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <memory>

namespace sim {

namespace {

// The biggest piece of one output line per chunk; a longer line takes several reads.
constexpr int kPipeChunk_bytes = 256;

// The three update programs are always there on the machine; undeclared, they end at once.
bool isUpdateProgram(const QString& program) {
    static const char* const names[] = {"sollary", "quennet", "varrick"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* name) {
        return platform::sameProgram(QLatin1String(name), platform::programFileName(program));
    });
}

}  // namespace

std::optional<DeclaredProgram> SimProcesses::launch(const QString& commandLine, int windowStyle) {
    const QString started =
        QStringLiteral("process ") + Trace::quote(commandLine) + QStringLiteral(" style %1").arg(windowStyle);
    std::optional<DeclaredProgram> declared;
    // The readings are tried in order, and the first one that matches a declared or update program
    // ends the search.
    for (const platform::CommandLine& reading : platform::commandLineReadings(commandLine)) {
        const QString& program = reading.program;
        // A later declaration of the same program replaces an earlier one.
        for (auto it = m_world.programs.rbegin(); it != m_world.programs.rend() && !declared; ++it)
            if (platform::sameProgram(it->path, program)) declared = *it;
        if (!declared && isUpdateProgram(program)) {
            // An undeclared update program gets a default declaration: it ends at once with exit
            // code 0 and no output, files or windows.
            declared = DeclaredProgram{};
            declared->path = program;
        }
        if (declared) break;
    }
    // An unmatched line and a failing declaration are traced the same way, and neither gets a pid.
    if (!declared || declared->fails) {
        qCDebug(lcSim, "%s does not start: %s", qUtf8Printable(Trace::quote(commandLine)),
                declared ? "its declaration says it fails" : "no declared program matches it");
        m_world.trace.add(started + QStringLiteral(" failed"));
        return std::nullopt;
    }
    m_world.trace.add(started);
    return declared;
}

qint64 SimProcesses::run(const DeclaredProgram& declared) {
    const qint64 start_ms = m_world.rt.tickMs();
    // A negative run time counts as 0, so the end equals the start.
    const qint64 end_ms = start_ms + std::max<qint64>(declared.runs_ms, 0);
    const qint64 pid = m_nextPid++;
    m_processes[pid] = Process{end_ms, declared.exitCode};

    // Each file is scheduled even when it falls after the program's end, and it is copied into the
    // event.
    for (const DeclaredProgram::TimedFile& file : declared.files)
        m_world.schedule(start_ms + file.after_ms, [this, file] { writeFile(file); });

    // Handles of the program's windows by declaration index (0 until shown, or after closing).
    auto shown = std::make_shared<std::vector<platform::WindowHandle>>(declared.windows.size(), 0);
    for (size_t i = 0; i < declared.windows.size(); ++i) {
        const DeclaredProgram::Window& w = declared.windows[i];
        const qint64 appear_ms = start_ms + w.after_ms;
        // A window that closes with its program never shows when the program has ended by then.
        if (!w.closesAfter_ms && appear_ms >= end_ms) continue;
        m_world.schedule(appear_ms, [this, w, i, shown, appear_ms] {
            const platform::WindowHandle h = m_world.windows.addTopLevel(w.title, false, 0, w.ignoresClose);
            (*shown)[i] = h;
            if (w.closesAfter_ms) {
                m_world.schedule(appear_ms + *w.closesAfter_ms, [this, h, i, shown] {
                    m_world.windows.remove(h);
                    (*shown)[i] = 0;
                });
            }
        });
    }
    for (const DeclaredProgram::Child& c : declared.children) {
        m_world.schedule(start_ms + c.after_ms, [this, c, shown] {
            // An out-of-range index is ignored. A parent slot of 0 means the window is not shown
            // yet or already closed, so the child is dropped.
            if (c.windowIndex < 0 || size_t(c.windowIndex) >= shown->size()) return;
            const platform::WindowHandle parent = (*shown)[size_t(c.windowIndex)];
            if (parent != 0) m_world.windows.addChild(parent, c.title);
        });
    }
    // A program that ends at once gets no end event.
    if (end_ms > start_ms) {
        m_world.schedule(end_ms, [this, declared, shown] {
            for (size_t i = 0; i < declared.windows.size(); ++i) {
                // Windows with their own closing time are left to their own close event.
                if (declared.windows[i].closesAfter_ms || (*shown)[i] == 0) continue;
                m_world.windows.remove((*shown)[i]);
                (*shown)[i] = 0;
            }
        });
    }
    return pid;
}

void SimProcesses::writeFile(const DeclaredProgram::TimedFile& file) {
    const QString host = m_world.drives.toHost(file.path);
    if (host.isEmpty()) {
        qCDebug(lcSim, "a declared program's file %s is on no drive", qUtf8Printable(file.path));
        return;
    }
    // A failure here is not checked; it shows up only as a failed open below, and then the file is
    // silently not written.
    QDir().mkpath(QFileInfo(host).absolutePath());
    // Folders just made may change how the rest of the path maps; map it again.
    QFile out(m_world.drives.toHost(file.path));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(file.content);
}

qint64 SimProcesses::start(const QString& commandLine, int windowStyle) {
    const std::optional<DeclaredProgram> declared = launch(commandLine, windowStyle);
    // 0 is the pid of a start that failed.
    return declared ? run(*declared) : 0;
}

std::optional<int> SimProcesses::exitCode(qint64 pid) {
    const auto it = m_processes.find(pid);
    if (it == m_processes.end()) return std::nullopt;
    // Before the end time the process reports kStillActive instead of its exit code.
    if (m_world.rt.tickMs() < it->second.end_ms) return platform::kStillActive;
    return it->second.exitCode;
}

void SimProcesses::notifyEnded(qint64 pid, std::function<void()> onEnded) {
    const qint64 now_ms = m_world.rt.tickMs();
    const auto it = m_processes.find(pid);
    // For an unknown pid or a process that has already ended, the callback is still scheduled, at
    // the current time, and is not called directly.
    const qint64 at_ms = it != m_processes.end() ? std::max(it->second.end_ms, now_ms) : now_ms;
    m_world.schedule(at_ms, std::move(onEnded));
}

std::unique_ptr<platform::ConsoleRun> SimProcesses::startConsole(const QString& commandLine) {
    const std::optional<DeclaredProgram> declared = launch(commandLine, platform::StyleHidden);
    if (!declared) return nullptr;
    const qint64 start_ms = m_world.rt.tickMs();
    // The pid is dropped; the caller gets only the pipe.
    run(*declared);
    // Computed the same way as in run.
    const qint64 end_ms = start_ms + std::max<qint64>(declared->runs_ms, 0);
    std::deque<SimConsoleRun::Chunk> chunks;
    auto write = [&chunks](qint64 at_ms, const QString& line) {
        // The console writes in the machine's 8-bit code page: one byte per character.
        const QByteArray bytes = (line + QStringLiteral("\r\n")).toLatin1();
        for (qsizetype at = 0; at < bytes.size(); at += kPipeChunk_bytes)
            chunks.push_back({at_ms, bytes.mid(at, kPipeChunk_bytes)});
    };
    for (const QString& line : declared->output) write(start_ms, line);
    // Timed lines in the order of their times; lines of one moment in the order declared.
    std::vector<DeclaredProgram::TimedOutput> timed = declared->timedOutput;
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.after_ms < b.after_ms; });
    for (const DeclaredProgram::TimedOutput& line : timed)
        if (start_ms + line.after_ms <= end_ms) write(start_ms + line.after_ms, line.text);
    // Without timed lines the program writes its output at once and closes it.
    const qint64 closes_ms = declared->timedOutput.empty() ? start_ms : end_ms;
    return std::make_unique<SimConsoleRun>(m_world.rt, std::move(chunks), closes_ms);
}

}  // namespace sim
