/*
 * Runs one scenario. The constructor installs a VirtualRuntime as the process's runtime, builds a
 * simulated machine on a temporary drive C: and lays out the program folder; run then executes the
 * parsed statements in order. Each statement and each program start passes through intoProgram,
 * which records the program's end and turns a run-time error the program left unhandled into a
 * scenario failure. Message boxes take answers queued by earlier statements. `at` statements
 * become input or world events on the virtual clock and run through the same path. Failures travel
 * as ScenarioFailure exceptions up to run, which turns them into an Outcome.
 */
#include "Executor.h"

#include "Placeholders.h"
#include "ProgramLauncher.h"
#include "ScenarioLog.h"

#include "platform/Platform.h"
#include "platform/sim/Machine.h"
#include "runtime/Registry.h"
#include "runtime/VirtualRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace scenario {

namespace {

// A runtime whose program ended takes a new program only when it can be restarted.
template <typename Runtime>
bool restartRuntime(Runtime& runtime) {
    // Chosen at compile time: with a runtime type that has no restart(), startProgram fails once a
    // program has ended.
    if constexpr (requires { runtime.restart(); }) {
        runtime.restart();
        return true;
    } else {
        return false;
    }
}

// Whole seconds print as seconds and anything else as milliseconds: 90000 gives "90s" and 1500
// gives "1500ms".
QString durationText(qint64 ms) {
    if (ms % 1000 != 0) return QStringLiteral("%1ms").arg(ms);
    return QStringLiteral("%1s").arg(ms / 1000);
}

}  // namespace

// The registry is cleared before the runtime is installed, so no forms, variables or timers of an
// earlier scenario remain. m_driveC is declared before m_runtime, so its temporary folder exists
// before the machine is built on its path in the body.
Executor::Executor(const ExecutorOptions& options) : m_runtime(std::make_unique<rt::VirtualRuntime>()) {
    rt::Registry::instance().clear();
    rt::setRuntime(m_runtime.get());
    m_machine = std::make_unique<sim::Machine>(*m_runtime, m_driveC.path());
    // Every message box the program opens is answered from m_answers.
    m_runtime->setMessageBoxHandler([this](const rt::MessageBoxRequest& request) { return answerMessageBox(request); });
    // The trace says that the program ended, whatever its exit status.
    m_runtime->setEndHandler([this](int) {
        m_ended = true;
        m_machine->trace().add(QStringLiteral("end"));
        m_machine->programGone();
    });
    layOutProgramFolder(options.programFolderTemplate);
}

// The platform is uninstalled first, then the machine is destroyed before the runtime it was built
// on.
Executor::~Executor() {
    platform::install(nullptr);
    m_machine.reset();
    m_runtime.reset();
}

const QStringList& Executor::traceLines() const { return m_machine->trace().lines(); }

void Executor::layOutProgramFolder(const QString& templateFolder) {
    // The bin folder is made even when no template exists.
    const QString bin = hostPath(QStringLiteral("%APP%\\bin"));
    QDir().mkpath(bin);
    const QDir templateBin(templateFolder + QStringLiteral("/bin"));
    if (!templateBin.exists()) qCDebug(lcScenario, "no program folder template at %s", qUtf8Printable(templateFolder));
    for (const QFileInfo& file : templateBin.entryInfoList(QDir::Files)) {
        const QString target = bin + u'/' + file.fileName();
        if (!QFile::copy(file.absoluteFilePath(), target))
            qCDebug(lcScenario, "%s not copied into the program folder", qUtf8Printable(file.fileName()));
        // Each copied file is made readable and writable by its owner, so a read-only file from
        // the build can still be changed or removed during the run.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    // databasePath checks this flag, so a build without data.mde fails only the scenarios that
    // reach the database.
    m_databaseDelivered = templateBin.exists(QStringLiteral("data.mde"));
}

QString Executor::hostPath(const QString& written) const { return m_machine->hostPath(expandPlaceholders(written)); }

QString Executor::databasePath() const {
    if (!m_databaseDelivered)
        fail(QStringLiteral("the delivered database is missing (build the programfolder target)"));
    return hostPath(QStringLiteral("%APP%\\bin\\data.mde"));
}

void Executor::fail(const QString& message) const { throw ScenarioFailure{m_line, message}; }

void Executor::fail(const QString& expected, const QString& seen) const {
    fail(QStringLiteral("expected %1; seen %2").arg(expected, seen));
}

// m_depth counts the calls into the program that are open now, and the Leave guard lowers it
// however the call ends. At the outermost call the end is absorbed once m_ended is set, so the
// statement finishes normally. In a nested call it is rethrown, so the code that was waiting never
// resumes.
void Executor::intoProgram(const std::function<void()>& call) {
    ++m_depth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    try {
        call();
    } catch (const rt::ProgramEnded&) {
        m_ended = true;
        if (m_depth > 1) throw;
    } catch (const rt::Error& error) {
        // Any rt::Error that reaches here fails the scenario, naming the error's number and
        // description.
        fail(QStringLiteral("no run-time error left unhandled by the program"),
             QStringLiteral("error %1: %2").arg(error.number).arg(error.description));
    }
}

void Executor::requireRunning(const QString& action) const {
    if (!m_started) fail(action + QStringLiteral(" on a running program"), QStringLiteral("no program was started"));
    if (m_ended) fail(action + QStringLiteral(" on a running program"), QStringLiteral("the program has ended"));
}

void Executor::startProgram(const QString& name, const QString& arguments, int windowStyle) {
    const std::function<void()> start = registeredProgram(name);
    if (!start)
        fail(QStringLiteral("a program named \"%1\"").arg(name), QStringLiteral("no such program is registered"));
    // Only one program runs at a time: a new start takes the place of the one before, whose
    // entry point leaves nothing of the old run behind.
    if (m_runtime->ended() && !restartRuntime(*m_runtime))
        fail(QStringLiteral("a start after the program ended"),
             QStringLiteral("the virtual runtime cannot run another program once one ended"));
    // The machine is told that the previous program is gone before the new run's settings are set.
    if (m_started) m_machine->programGone();
    m_started = true;
    m_ended = false;
    m_machine->setCommandLineArguments(arguments);
    m_machine->setStartupWindowStyle(windowStyle);
    // The machine's platform is installed only now, just before the entry point runs.
    platform::install(&m_machine->platform());
    intoProgram(start);
}

rt::Answer Executor::answerMessageBox(const rt::MessageBoxRequest& request) {
    // The box is traced with its text and its kind, yesno or ok, before an answer is taken, so the
    // trace shows it even when no answer is queued and the scenario fails.
    const bool yesNo = request.buttons == rt::Buttons::YesNo;
    m_machine->trace().add(QStringLiteral("message ") + sim::Trace::quote(request.text) +
                           (yesNo ? QStringLiteral(" yesno") : QStringLiteral(" ok")));
    if (m_answers.empty()) fail(QStringLiteral("a message box opened with no answer queued: ") + request.text);
    const rt::Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void Executor::scheduleAt(qint64 delay_ms, const Statement& statement) {
    // Expectations are remembered by line until they run, so run can fail a scenario that ends
    // before them.
    if (statement.expectation) m_pendingExpectationLines.insert(statement.line);
    auto run = [this, statement] {
        m_pendingExpectationLines.erase(statement.line);
        const int outerLine = m_line;
        // m_line is set to the scheduled statement's line, so its failure names the `at` line;
        // afterwards it goes back to the line that was running.
        m_line = statement.line;
        runStatement(statement);
        m_line = outerLine;
    };
    // The delay counts from the virtual clock now: at +2s, a delay of 500 ms runs at 2500 ms. User
    // input goes to the runtime as an input event and anything else as a world event.
    const qint64 at_ms = m_runtime->tickMs() + delay_ms;
    if (statement.userInput)
        m_runtime->scheduleInputEvent(at_ms, std::move(run));
    else
        m_runtime->scheduleWorldEvent(at_ms, std::move(run));
}

void Executor::runStatement(const Statement& statement) {
    qCDebug(lcScenario, "+%s line %d: %s", qUtf8Printable(durationText(m_runtime->tickMs())), statement.line,
            qUtf8Printable(statement.text.trimmed()));
    intoProgram([&] { statement.run(*this); });
}

// A script that failed to parse fails at its error's line without running any statement.
Outcome Executor::run(const Script& script) {
    if (script.error) return Outcome{false, script.error->line, script.error->message};
    try {
        for (const Statement& statement : script.statements) {
            m_line = statement.line;
            runStatement(statement);
        }
        if (!m_pendingExpectationLines.empty()) {
            // The set is ordered, so the lowest line among the pending expectations is reported.
            m_line = *m_pendingExpectationLines.begin();
            fail(QStringLiteral("the scheduled expectation to run"),
                 QStringLiteral("the scenario ended first, at +%1%2")
                     .arg(durationText(m_runtime->tickMs()),
                          m_runtime->ended() ? QStringLiteral(" (the program had ended)") : QString()));
        }
    } catch (const ScenarioFailure& failure) {
        return Outcome{false, failure.line, failure.message};
    } catch (const std::exception& error) {
        return Outcome{false, m_line, QStringLiteral("an exception: ") + QString::fromLocal8Bit(error.what())};
    } catch (const rt::ProgramEnded&) {
        return Outcome{false, m_line, QStringLiteral("the program ended outside any call into it")};
    }
    return Outcome{};
}

}  // namespace scenario
