#pragma once
// Runs one scenario on a fresh simulated machine in virtual time: a fresh drive C: with the program
// folder laid out from the build's template, a VirtualRuntime installed as the process's runtime,
// scripted message-box answers, `at` statements as world events, and the trace cursor that
// `expect` lines advance.

#include "Parser.h"
#include "ScenarioFailure.h"

#include "platform/Processes.h"
#include "runtime/Runtime.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <set>

namespace rt {
class VirtualRuntime;
}
namespace sim {
class Machine;
}

namespace scenario {

struct Outcome {
    bool passed = true;
    int line = 0;
    QString message;
};

struct ExecutorOptions {
    // The build's program folder; every file of its bin/ is copied into the simulated one.
    QString programFolderTemplate;
};

class Executor {
public:
    explicit Executor(const ExecutorOptions& options);
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    Outcome run(const Script& script);
    Outcome run(const QString& scenarioText) { return run(Parser::parse(scenarioText)); }
    const QStringList& traceLines() const;

    // --- for the statements
    sim::Machine& machine() { return *m_machine; }
    rt::VirtualRuntime& runtime() { return *m_runtime; }
    int line() const { return m_line; }
    [[noreturn]] void fail(const QString& message) const;
    [[noreturn]] void fail(const QString& expected, const QString& seen) const;

    // Every call into the program goes through here: the program's end is recorded, an error the
    // program left unhandled fails the scenario. Nested calls (an `at` action inside a handler that
    // waits) let the end travel on to the outermost call, so no program code runs after End.
    void intoProgram(const std::function<void()>& call);

    // windowStyle: the style of the start (platform::WindowStyle).
    void startProgram(const QString& name, const QString& arguments, int windowStyle = platform::StyleNormalFocus);
    bool started() const { return m_started; }
    bool ended() const { return m_ended; }
    // Fails unless a program was started and has not ended (for actions a user takes on it).
    void requireRunning(const QString& action) const;

    void queueAnswer(rt::Answer answer) { m_answers.push_back(answer); }
    void scheduleAt(qint64 delay_ms, const Statement& statement);

    // The host path of a Windows path as written in a scenario.
    QString hostPath(const QString& written) const;
    // bin/data.mde of the simulated program folder; fails when the build delivered none.
    QString databasePath() const;

    // Index of the first trace line after the last one an `expect` matched.
    qsizetype traceCursor() const { return m_traceCursor; }
    void setTraceCursor(qsizetype index) { m_traceCursor = index; }

private:
    void layOutProgramFolder(const QString& templateFolder);
    rt::Answer answerMessageBox(const rt::MessageBoxRequest& request);
    void runStatement(const Statement& statement);

    QTemporaryDir m_driveC;
    std::unique_ptr<rt::VirtualRuntime> m_runtime;
    std::unique_ptr<sim::Machine> m_machine;
    bool m_databaseDelivered = false;
    int m_line = 0;
    int m_depth = 0;
    bool m_started = false;
    bool m_ended = false;
    std::deque<rt::Answer> m_answers;
    std::set<int> m_pendingExpectationLines;  // `at` expectations not yet run, by line
    qsizetype m_traceCursor = 0;
};

}  // namespace scenario
