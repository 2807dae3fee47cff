/*
 * Checks the simulated process table: matching a command line to a declared program, exit codes
 * over virtual time, failed starts, console output read through a pipe, and timed files, windows,
 * children and output lines. sim::Machine holds the DeclaredProgram entries; platform::Processes
 * starts them and returns a pid, or 0 when no program starts. Each event of a running program
 * happens when runtime.advance, a blocking read or an event pump reaches its time.
 */
#include "SimFixture.h"

#include <QFile>

using namespace std::chrono_literals;

namespace {

constexpr qint64 kMinute_ms = 60 * 1000;

// Builds a declaration with only a path, a run time and an exit code; tests add windows, files and
// output lines as needed.
sim::DeclaredProgram program(const QString& path, qint64 runs_ms, int exitCode = 0) {
    sim::DeclaredProgram declared;
    declared.path = path;
    declared.runs_ms = runs_ms;
    declared.exitCode = exitCode;
    return declared;
}

class SimProcessesTest : public SimFixture {};

TEST_F(SimProcessesTest, DeclaredProgramIsStillActiveUntilItsRunTimeThenGivesItsExitCode) {
    machine.declareProgram(program(QStringLiteral("C:\\Tools\\Scan.exe"), 20 * kMinute_ms, 3));
    // Another letter case, without ".exe", quoted, with arguments: still the declared program.
    const QString cmd = QStringLiteral("\"c:\\tools\\scan\" /all \"x y\"");
    const qint64 pid = p().processes->start(cmd, platform::StyleMinimizedFocus);
    // Started processes get pids of at least 4000.
    ASSERT_GE(pid, 4000);
    // The trace quotes the whole command with its inner quotes doubled, and records the numeric
    // window style.
    EXPECT_EQ(trace().last(), QStringLiteral("process \"\"\"c:\\tools\\scan\"\" /all \"\"x y\"\"\" style 2"));

    EXPECT_EQ(p().processes->exitCode(pid), platform::kStillActive);
    // The exit code turns from kStillActive to the declared code exactly at runs_ms: still active
    // at 20m minus 1 ms, 3 at 20m.
    runtime.advance(20 * kMinute_ms - 1);
    EXPECT_EQ(p().processes->exitCode(pid), platform::kStillActive);
    runtime.advance(1);
    EXPECT_EQ(p().processes->exitCode(pid), 3);

    // Pid 0 and unknown pids give no exit code at all rather than kStillActive.
    EXPECT_EQ(p().processes->exitCode(0), std::nullopt);
    EXPECT_EQ(p().processes->exitCode(pid + 100), std::nullopt);
    // Each start makes a new process with its own pid.
    EXPECT_NE(p().processes->start(QStringLiteral("scan.exe"), 0), pid);  // bare name matches too
}

TEST_F(SimProcessesTest, UnquotedPathWithBlanksIsTriedAsCreateProcessTriesIt) {
    machine.declareProgram(program(QStringLiteral("C:\\Program Files\\Tools\\Scan.exe"), 1000));
    // Without quotes, the blanks do not end the program name, so the whole path is found and
    // "/all" is left as an argument.
    EXPECT_NE(p().processes->start(QStringLiteral("C:\\Program Files\\Tools\\Scan.exe /all"), 1), 0);
    // A quote that closes after "C:\Program" fixes the program name at that point, so nothing
    // declared matches and the start gives 0.
    EXPECT_EQ(p().processes->start(QStringLiteral("\"C:\\Program\" Files\\Tools\\Scan.exe"), 1), 0);
}

TEST_F(SimProcessesTest, UndeclaredOrFailingStartIsTracedAsFailedAndGivesNoProcess) {
    sim::DeclaredProgram failing = program(QStringLiteral("cleanmgr.exe"), 0);
    failing.fails = true;
    machine.declareProgram(failing);

    // A declared failing program and an undeclared one both give pid 0, and startConsole gives
    // null. Each attempt is still traced with its style and "failed".
    EXPECT_EQ(p().processes->start(QStringLiteral("cleanmgr /sagerun:11"), 1), 0);
    EXPECT_EQ(p().processes->start(QStringLiteral("notthere.exe -x"), 0), 0);
    EXPECT_EQ(p().processes->startConsole(QStringLiteral("notthere.exe")), nullptr);
    EXPECT_EQ(trace(), (QStringList{QStringLiteral("process \"cleanmgr /sagerun:11\" style 1 failed"),
                                    QStringLiteral("process \"notthere.exe -x\" style 0 failed"),
                                    QStringLiteral("process \"notthere.exe\" style 0 failed")}));
}

TEST_F(SimProcessesTest, UndeclaredUpdateProgramsEndAtOnceButADeclarationWins) {
    // These three commands are not declared, yet each starts and reports exit code 0 at once,
    // whatever its folder or quoting.
    for (const QString& cmd : {QStringLiteral("C:\\Program Files\\Lullmeter\\sollary.exe -x"),
                               QStringLiteral("\"D:\\x\\QUENNET\" -y"), QStringLiteral("varrick")}) {
        const qint64 pid = p().processes->start(cmd, 0);
        ASSERT_NE(pid, 0) << qPrintable(cmd);
        EXPECT_EQ(p().processes->exitCode(pid), 0);
    }
    // Once declared, the same name runs for its declared time and ends with its declared code.
    machine.declareProgram(program(QStringLiteral("sollary.exe"), 5000, 7));
    const qint64 pid = p().processes->start(QStringLiteral("sollary.exe"), 0);
    EXPECT_EQ(p().processes->exitCode(pid), platform::kStillActive);
    runtime.advance(5000);
    EXPECT_EQ(p().processes->exitCode(pid), 7);
}

TEST_F(SimProcessesTest, ConsoleOutputComesOneLinePerReadInChunksOf256ThenThePipeBreaks) {
    sim::DeclaredProgram declared = program(QStringLiteral("C:\\WINDOWS\\system32\\cmd.exe"), 30000);
    // Three lines: a short one, 300 characters and an empty one.
    declared.output = {QStringLiteral("first"), QString(300, u'x'), QString()};
    machine.declareProgram(declared);

    auto run = p().processes->startConsole(QStringLiteral("cmd.exe /c dir"));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(trace().last(), QStringLiteral("process \"cmd.exe /c dir\" style 0"));
    // Each read returns at most one line, ending in CRLF and cut at the requested size. The
    // 300-character line comes as 256 characters and then the last 44 followed by CRLF.
    EXPECT_EQ(run->read(256), QByteArray("first\r\n"));
    EXPECT_EQ(run->read(256), QByteArray(256, 'x'));
    EXPECT_EQ(run->read(256), QByteArray(44, 'x') + "\r\n");
    // An empty line reads as a bare CRLF.
    EXPECT_EQ(run->read(256), QByteArray("\r\n"));
    // Used up: the program has closed its output, the pipe is broken although it still runs.
    EXPECT_EQ(run->read(256), std::nullopt);
    EXPECT_EQ(run->read(256), std::nullopt);
    // Untimed output is all there at the start, so reading it never advances virtual time.
    EXPECT_EQ(runtime.tickMs(), 0);
}

// A timed line keeps the output open: a read waits for the next line, and after the last one for
// the program's end; the world goes on during the wait. A line due after the end is never written.
TEST_F(SimProcessesTest, TimedConsoleOutputIsReadAtItsTimeAndThePipeBreaksWhenTheProgramEnds) {
    constexpr qint64 kHour_ms = 60 * kMinute_ms;
    sim::DeclaredProgram declared = program(QStringLiteral("scan.exe"), 3 * kHour_ms);
    declared.output = {QStringLiteral("begin")};
    // The lines are declared out of order. They are written in time order, lines due at the same
    // time keep their declared order, and the 4h line is due after the program ends at 3h.
    declared.timedOutput = {{QStringLiteral("too late"), 4 * kHour_ms},
                            {QString(300, u'v'), kHour_ms},
                            {QStringLiteral("also at 1h"), kHour_ms}};
    declared.files.push_back({QStringLiteral("c:\\scan.log"), 30 * kMinute_ms, QByteArray("x\r\n")});
    machine.declareProgram(declared);

    auto run = p().processes->startConsole(QStringLiteral("scan.exe"));
    ASSERT_NE(run, nullptr);
    // Untimed output comes first, before any virtual time passes.
    EXPECT_EQ(run->read(256), QByteArray("begin\r\n"));
    EXPECT_EQ(runtime.tickMs(), 0);
    // This read blocks until the 1h line is written, so the runtime advances to 1h.
    EXPECT_EQ(run->read(256), QByteArray(256, 'v'));
    EXPECT_EQ(runtime.tickMs(), kHour_ms);
    // The log due at 30m was written while the read waited, because the whole world advances
    // during the wait.
    EXPECT_TRUE(QFile::exists(machine.hostPath(QStringLiteral("c:\\scan.log"))));
    EXPECT_EQ(run->read(256), QByteArray(44, 'v') + "\r\n");
    // The second 1h line follows at once, with no further wait.
    EXPECT_EQ(run->read(256), QByteArray("also at 1h\r\n"));
    // The last read waits until the program's end at 3h and then reports the broken pipe. The 4h
    // line is never written.
    EXPECT_EQ(run->read(256), std::nullopt);
    EXPECT_EQ(runtime.tickMs(), 3 * kHour_ms);
}

TEST_F(SimProcessesTest, TimedFileWindowAndChildHappenAtTheirTimes) {
    sim::DeclaredProgram declared = program(QStringLiteral("scanner.exe"), 20 * kMinute_ms);
    declared.files.push_back({QStringLiteral("c:\\Logs\\New\\scan.log"), 10 * kMinute_ms, QByteArray("done\r\n")});
    // The fields are title, appearance time, optional closing time after appearance, and whether
    // close requests are ignored.
    declared.windows.push_back({QStringLiteral("Scanning"), 5000, 19 * kMinute_ms, false});
    declared.windows.push_back({QStringLiteral("Progress"), 1000, std::nullopt, false});
    declared.children.push_back({QStringLiteral("Stop"), 2000, 1});
    machine.declareProgram(declared);
    platform::Desktop& desk = *p().desktop;
    auto titles = [&] {
        QStringList out;
        for (auto h : desk.childWindows(desk.desktopWindow())) out << desk.title(h);
        return out;
    };

    ASSERT_NE(p().processes->start(QStringLiteral("scanner.exe"), 0), 0);
    runtime.advance(4999);
    // At 4999 ms only "Progress" (due at 1s) and the child "Stop" (due at 2s) exist; "Scanning" is
    // due at 5s.
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Progress"), QStringLiteral("Stop")}));
    runtime.advance(1);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Scanning"), QStringLiteral("Progress"), QStringLiteral("Stop")}));

    // Looked up in another letter case than the program wrote it.
    const auto log = [&] { return machine.hostPath(QStringLiteral("C:\\logs\\new\\scan.log")); };
    // This moves to 10m minus 1 ms, just before the log file is due.
    runtime.advance(10 * kMinute_ms - 5001);
    EXPECT_FALSE(QFile::exists(log()));
    runtime.advance(1);
    // The file is found through a path in another letter case than the one declared.
    QFile file(log());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("done\r\n"));

    // "Scanning" closes 19m after it appeared (at 19m5s); "Progress" and its child with the program at 20m.
    runtime.advance(9 * kMinute_ms + 5000 - 1);
    EXPECT_EQ(titles().size(), 3);
    runtime.advance(1);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Progress"), QStringLiteral("Stop")}));
    // This moves to 20m minus 1 ms, just before the program ends at 20m and takes "Progress" and
    // its child with it.
    runtime.advance(55000 - 1);
    EXPECT_EQ(titles().size(), 2);
    runtime.advance(1);
    EXPECT_TRUE(titles().isEmpty());
}

TEST_F(SimProcessesTest, ProgramThatEndsAtOnceNeverShowsWindowsThatCloseWithIt) {
    sim::DeclaredProgram declared = program(QStringLiteral("quick.exe"), 0);
    // A window due at 0 with no closing time of its own would close with the program, which ends
    // at 0, so it is never shown.
    declared.windows.push_back({QStringLiteral("Flash"), 0, std::nullopt, false});
    // A window with its own closing time appears at 10 ms even after the program has ended, and
    // stays until 10 + 100 = 110 ms.
    declared.windows.push_back({QStringLiteral("Lingers"), 10, 100, false});
    machine.declareProgram(declared);
    const qint64 pid = p().processes->start(QStringLiteral("quick"), 0);
    EXPECT_EQ(p().processes->exitCode(pid), 0);
    runtime.advance(10);
    ASSERT_EQ(p().desktop->topLevelWindows().size(), 1u);
    EXPECT_EQ(p().desktop->title(p().desktop->topLevelWindows()[0]), QStringLiteral("Lingers"));
    runtime.advance(100);
    EXPECT_TRUE(p().desktop->topLevelWindows().empty());
}

TEST_F(SimProcessesTest, EndIsNotifiedAtTheProcessEndAndAtOnceForAnEndedOrUnknownProcess) {
    machine.declareProgram(program(QStringLiteral("scan.exe"), 20 * kMinute_ms));
    const qint64 pid = p().processes->start(QStringLiteral("scan.exe"), 1);
    std::vector<std::pair<QString, qint64>> ended;
    const auto noteEnd = [&](const char* what) {
        // Each callback records its label and the tick at which it fired.
        return [&, what] { ended.emplace_back(QString::fromLatin1(what), runtime.tickMs()); };
    };
    p().processes->notifyEnded(pid, noteEnd("scan"));
    p().processes->notifyEnded(0, noteEnd("unknown"));
    // The callback for the unknown pid fires at tick 0, before the real process ends at 20m, which
    // is why it comes first in the list.
    runtime.runEventsUntil([&] { return ended.size() == 2; });
    EXPECT_EQ(ended, (std::vector<std::pair<QString, qint64>>{{QStringLiteral("unknown"), 0},
                                                              {QStringLiteral("scan"), 20 * kMinute_ms}}));
    // Asking again after the process has ended fires on the next event pass, with no time moving.
    p().processes->notifyEnded(pid, noteEnd("again"));
    runtime.advance(0);
    EXPECT_EQ(ended.back(), std::make_pair(QStringLiteral("again"), 20 * kMinute_ms));
}

}  // namespace
