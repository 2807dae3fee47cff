/*
 * Runs scenario files and prints one result line per scenario. runOne reads a file, runs it
 * through an Executor in this process and prints its result line and, with trace, the trace lines.
 * runAll starts the given executable once per file with --one, waits up to a fixed time, picks the
 * child's result line out of its output, and turns a timeout, crash, non-zero status or sanitizer
 * report into a FAIL line. It ends with the totals and returns 0 only when no scenario failed.
 */
#include "ScenarioRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace scenario {

namespace {

// A scenario runs in virtual time; real time is spent only on the program's own work.
constexpr int kChildTimeout_ms = 5 * 60 * 1000;
// At most this many last lines of a failed child's combined output are quoted in its FAIL line.
constexpr qsizetype kCrashLinesShown = 6;

// What the address, leak and undefined-behaviour sanitizers write first in a report.
const QRegularExpression& sanitizerReportStart() {
    // Matches e.g. "==1234==ERROR: AddressSanitizer" at the start of an address or leak report, or
    // ": runtime error: " in an undefined-behaviour report.
    static const QRegularExpression pattern(QStringLiteral("==\\d+==(ERROR|WARNING): \\w*Sanitizer|: runtime error: "));
    return pattern;
}

QString lastLines(const QString& text) {
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() > kCrashLinesShown) lines = lines.mid(lines.size() - kCrashLinesShown);
    return lines.isEmpty() ? QStringLiteral("(nothing)") : lines.join(QLatin1String(" | "));
}

}  // namespace

QString ScenarioRunner::scenarioName(const QString& file) {
    QString name = QFileInfo(file).fileName();
    // e.g. tests/idle.scn gives idle; a file with another extension keeps its whole name.
    if (name.endsWith(QLatin1String(".scn"))) name.chop(4);
    return name;
}

QString ScenarioRunner::sanitizerReport(const QString& errors) {
    const QStringList lines = errors.split(u'\n', Qt::SkipEmptyParts);
    QStringList summary;
    QString first;
    for (const QString& line : lines) {
        // Only the first report-start line is kept, as the answer when no SUMMARY line exists;
        // SUMMARY lines count only when such a start line is present, otherwise the result is
        // empty.
        if (first.isEmpty() && line.contains(sanitizerReportStart())) first = line.trimmed();
        if (line.startsWith(QLatin1String("SUMMARY: "))) summary << line.trimmed();
    }
    if (first.isEmpty()) return {};
    return summary.isEmpty() ? first : summary.join(QLatin1String(" | "));
}

QString ScenarioRunner::resultLine(const QString& name, const Outcome& outcome) {
    if (outcome.passed) return QStringLiteral("ok ") + name;
    return QStringLiteral("FAIL %1: line %2: %3").arg(name).arg(outcome.line).arg(outcome.message);
}

int ScenarioRunner::runOne(const QString& file, bool trace, const QString& programFolderTemplate, QTextStream& out) {
    const QString name = scenarioName(file);
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        out << resultLine(name, Outcome{false, 0, QStringLiteral("cannot read ") + file}) << Qt::endl;
        return 1;
    }
    const QString text = QString::fromUtf8(source.readAll());
    Executor executor(ExecutorOptions{programFolderTemplate});
    const Outcome outcome = executor.run(text);
    out << resultLine(name, outcome) << Qt::endl;
    if (trace)
        for (const QString& line : executor.traceLines()) out << QStringLiteral("  ") << line << Qt::endl;
    return outcome.passed ? 0 : 1;
}

int ScenarioRunner::runAll(const QString& program, const QStringList& files, bool trace, QTextStream& out) {
    int passed = 0;
    int failed = 0;
    for (const QString& file : files) {
        const QString name = scenarioName(file);
        QProcess child;
        // The child inherits this process's environment plus the offscreen platform, so its
        // windows need no display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        QStringList arguments{QStringLiteral("--one"), file};
        if (trace) arguments << QStringLiteral("--trace");
        child.start(program, arguments);
        // A timed-out child is killed and then waited for again, so its status is settled and its
        // output complete before it is read.
        bool finished = child.waitForFinished(kChildTimeout_ms);
        if (!finished) {
            child.kill();
            child.waitForFinished();
        }
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        const QString errors = QString::fromUtf8(child.readAllStandardError());

        // The result line is the first line that is exactly "ok NAME" or starts with "FAIL NAME:";
        // earlier lines written by the program are skipped, and the lines after it are the trace.
        const QStringList lines = output.split(u'\n');
        qsizetype resultAt = -1;
        for (qsizetype i = 0; i < lines.size() && resultAt < 0; ++i)
            if (lines[i] == QStringLiteral("ok ") + name || lines[i].startsWith(QStringLiteral("FAIL ") + name + u':'))
                resultAt = i;
        const bool clean = finished && child.exitStatus() == QProcess::NormalExit;
        if (resultAt < 0 || !clean) {
            const QString what = !finished ? QStringLiteral("timed out after %1 s").arg(kChildTimeout_ms / 1000)
                                 : child.exitStatus() == QProcess::CrashExit
                                     ? QStringLiteral("crashed")
                                     : QStringLiteral("ended with status %1 and no result").arg(child.exitCode());
            out << QStringLiteral("FAIL %1: line 0: a finished scenario; seen it %2: %3")
                       .arg(name, what, lastLines(output + errors))
                << Qt::endl;
            ++failed;
            continue;
        }
        // A sanitizer report fails the scenario even when every expectation held: the child's
        // own result cannot know about it, and its standard error is not shown otherwise.
        const QString report = sanitizerReport(errors);
        const bool passedInChild = lines[resultAt].startsWith(QLatin1String("ok "));
        // A passing child still fails on a non-zero status or a sanitizer report; a child's own
        // FAIL line is printed unchanged.
        const bool ok = passedInChild && child.exitCode() == 0 && report.isEmpty();
        if (passedInChild && !ok) {
            out << QStringLiteral("FAIL %1: line 0: a clean end; seen %2")
                       .arg(name, report.isEmpty() ? QStringLiteral("status %1").arg(child.exitCode()) : report)
                << Qt::endl;
        } else {
            out << lines[resultAt] << Qt::endl;
        }
        // The whole standard error is passed on only when it holds a report, so the full report
        // stays readable.
        if (!report.isEmpty()) QTextStream(stderr) << errors;
        // With trace, the non-empty lines after the result line are the child's trace and are
        // printed after it.
        if (trace)
            for (qsizetype i = resultAt + 1; i < lines.size(); ++i)
                if (!lines[i].isEmpty()) out << lines[i] << Qt::endl;
        ok ? ++passed : ++failed;
    }
    out << QStringLiteral("%1 passed, %2 failed").arg(passed).arg(failed) << Qt::endl;
    return failed == 0 ? 0 : 1;
}

}  // namespace scenario
