/*
 * A declared program's output reaches ReceiveOutputs on plain runs, or ReceiveOutputsAV on
 * ExecuteCommand_CAAV runs, in chunks of at most 256 characters. A final empty chunk marks the
 * broken pipe. Each run returns the gathered text, and Outputs() keeps the same text afterwards.
 * The fixture declares programs on the simulated machine and records both events. The tests then
 * compare chunks, returned text, the kept command line and the trace of started processes.
 */
#include "MainWindowFixture.h"

#include "core/DOSCONVERT.h"
#include "runtime/Timer.h"

namespace {

class ConsoleRunnerTest : public MainWindowFixture {
protected:
    // output lists the lines the program writes. runs_ms is how long it keeps running after that,
    // 0 by default.
    void declareConsole(const QString& path, const QStringList& output, qint64 runs_ms = 0) {
        sim::DeclaredProgram program;
        program.path = path;
        program.output = output;
        program.runs_ms = runs_ms;
        m_machine->declareProgram(program);
    }

    // Records every chunk of both events.
    void listen() {
        // Each call replaces both handlers but clears neither list. Tests clear them where a run
        // before matters.
        m_dos.ReceiveOutputs = [this](QString& chunk) { m_chunks << chunk; };
        m_dos.ReceiveOutputsAV = [this](QString& chunk) { m_chunksAV << chunk; };
    }

    core::DOSCONVERT m_dos;
    QStringList m_chunks;
    QStringList m_chunksAV;
};

TEST_F(ConsoleRunnerTest, ChunksFollowTheReads) {
    // 254 characters plus CRLF make exactly 256, one full chunk.
    const QString line254(254, u'a');
    const QString line300(300, u'b');
    const QString crlf = QStringLiteral("\r\n");
    const struct {
        const char* name;
        QStringList output;
        QStringList chunks;  // the empty chunk of the broken pipe last
    } cases[] = {
        {"silent", {}, {QString()}},
        {"exactly 256 bytes", {line254}, {line254 + crlf, QString()}},
        {"longer line split", {line300}, {line300.left(256), line300.mid(256) + crlf, QString()}},
        {"two lines",
         {QStringLiteral("NONE"), QStringLiteral("x")},
         {QStringLiteral("NONE\r\n"), QStringLiteral("x\r\n"), QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        declareConsole(QStringLiteral("tool.exe"), c.output);
        listen();
        // m_chunks is cleared per case. m_chunksAV is never filled by a plain run, so it stays
        // empty.
        m_chunks.clear();
        const QString result = m_dos.ExecuteCommand(QStringLiteral("tool.exe /q"));
        EXPECT_EQ(m_chunks, c.chunks);
        EXPECT_TRUE(m_chunksAV.isEmpty());
        // The result is the chunks joined in order; the final empty chunk adds nothing.
        EXPECT_EQ(result, c.chunks.join(QString()));
        EXPECT_EQ(m_dos.Outputs(), result);
    }
}

TEST_F(ConsoleRunnerTest, ProgramThatCannotStartLeavesThePreviousRunAlone) {
    declareConsole(QStringLiteral("tool.exe"), {QStringLiteral("previous")});
    listen();
    m_dos.ExecuteCommand(QStringLiteral("tool.exe"));
    m_chunks.clear();

    // The command line is kept even though this program cannot start.
    m_dos.setCommandLine(QStringLiteral("nosuch.exe /x"));
    EXPECT_EQ(m_dos.ExecuteCommand(), QString());
    EXPECT_TRUE(m_chunks.isEmpty());
    // Outputs() still holds the earlier run's text, so a failed start does not reset it.
    EXPECT_EQ(m_dos.Outputs(), QStringLiteral("previous\r\n"));
    EXPECT_EQ(m_dos.CommandLine(), QStringLiteral("nosuch.exe /x"));

    // A declared program whose start fails is the same.
    declare(QStringLiteral("broken.exe"), 0, true);
    EXPECT_EQ(m_dos.ExecuteCommand_CAAV(QStringLiteral("broken.exe")), QString());
    EXPECT_TRUE(m_chunksAV.isEmpty());
    EXPECT_EQ(m_dos.Outputs(), QStringLiteral("previous\r\n"));
}

TEST_F(ConsoleRunnerTest, EmptyCommandLineStartsNothing) {
    listen();
    EXPECT_EQ(m_dos.ExecuteCommand(), QString());
    EXPECT_EQ(m_dos.ExecuteCommand_CAAV(QString()), QString());
    EXPECT_TRUE(m_chunks.isEmpty());
    EXPECT_TRUE(m_chunksAV.isEmpty());
    // Nothing was started, so no process appears in the trace.
    EXPECT_TRUE(trace().isEmpty());
}

TEST_F(ConsoleRunnerTest, ArgumentReplacesTheCommandLineForGood) {
    declareConsole(QStringLiteral("first.exe"), {QStringLiteral("one")});
    declareConsole(QStringLiteral("second.exe"), {QStringLiteral("two")});
    m_dos.setCommandLine(QStringLiteral("first.exe"));
    EXPECT_EQ(m_dos.ExecuteCommand(QStringLiteral("second.exe -a")), QStringLiteral("two\r\n"));
    EXPECT_EQ(m_dos.CommandLine(), QStringLiteral("second.exe -a"));
    // The next run without an argument runs the same command again.
    EXPECT_EQ(m_dos.ExecuteCommand(), QStringLiteral("two\r\n"));
    // Each run records one process entry with the current command line; first.exe was never run.
    EXPECT_EQ(trace(), (QStringList{QStringLiteral("process \"second.exe -a\" style 0"),
                                    QStringLiteral("process \"second.exe -a\" style 0")}));
}

TEST_F(ConsoleRunnerTest, ScannerRunRaisesOnlyItsOwnEvent) {
    declareConsole(QStringLiteral("scan.exe"), {QStringLiteral("clean")});
    listen();
    EXPECT_EQ(m_dos.ExecuteCommand_CAAV(QStringLiteral("scan.exe")), QStringLiteral("clean\r\n"));
    EXPECT_TRUE(m_chunks.isEmpty());
    EXPECT_EQ(m_chunksAV, (QStringList{QStringLiteral("clean\r\n"), QString()}));
}

// Handlers receive the chunk by reference. Changing it must not alter what the run returns or
// keeps.
TEST_F(ConsoleRunnerTest, HandlerRewritingItsChunkDoesNotChangeTheOutput) {
    declareConsole(QStringLiteral("tool.exe"), {QStringLiteral("abc")});
    for (bool scanner : {false, true}) {
        SCOPED_TRACE(scanner ? "scanner run" : "plain run");
        auto rewrite = [](QString& chunk) { chunk = QStringLiteral("XYZ"); };
        m_dos.ReceiveOutputs = rewrite;
        m_dos.ReceiveOutputsAV = rewrite;
        const QString result = scanner ? m_dos.ExecuteCommand_CAAV(QStringLiteral("tool.exe"))
                                       : m_dos.ExecuteCommand(QStringLiteral("tool.exe"));
        EXPECT_EQ(result, QStringLiteral("abc\r\n"));
        EXPECT_EQ(m_dos.Outputs(), QStringLiteral("abc\r\n"));
    }
}

// A console program that writes on and on: every chunk reaches the handler, and the gathered
// output keeps its beginning only.
TEST_F(ConsoleRunnerTest, GatheredOutputIsBounded) {
    QStringList output;
    // Each line is 254 letters, cycling a to z, so with CRLF each line is one 256-character chunk.
    for (int line = 0; line < 1000; ++line) output << QString(254, QChar(u'a' + line % 26));
    declareConsole(QStringLiteral("chatty.exe"), output);
    for (bool scanner : {false, true}) {
        SCOPED_TRACE(scanner ? "scanner run" : "plain run");
        QString delivered;
        auto gather = [&](QString& chunk) { delivered += chunk; };
        m_dos.ReceiveOutputs = gather;
        m_dos.ReceiveOutputsAV = gather;
        const QString result = scanner ? m_dos.ExecuteCommand_CAAV(QStringLiteral("chatty.exe"))
                                       : m_dos.ExecuteCommand(QStringLiteral("chatty.exe"));
        // All 1000 lines are delivered, 256 000 characters, while the result keeps only the first
        // kOutputsChars.
        EXPECT_EQ(delivered.size(), 1000 * 256);
        EXPECT_EQ(result, delivered.left(core::DOSCONVERT::kOutputsChars));
        EXPECT_EQ(m_dos.Outputs(), result);
    }
}

// A declared program closes its output once written: the run ends when the output is read, while
// the program itself still runs; timers run only where the runner processes messages.
TEST_F(ConsoleRunnerTest, RunEndsWithTheOutputWhileTheProgramRunsOn) {
    // The program keeps running for 5000 ms after writing its output.
    constexpr qint64 kRuns_ms = 5000;
    declareConsole(QStringLiteral("slow.exe"), {QStringLiteral("begin")}, kRuns_ms);
    for (bool scanner : {false, true}) {
        SCOPED_TRACE(scanner ? "scanner run" : "plain run");
        int events = 0;
        auto count = [&](QString&) { ++events; };
        m_dos.ReceiveOutputs = count;
        m_dos.ReceiveOutputsAV = count;
        const qint64 runStart = m_runtime.tickMs();
        const QString result = scanner ? m_dos.ExecuteCommand_CAAV(QStringLiteral("slow.exe"))
                                       : m_dos.ExecuteCommand(QStringLiteral("slow.exe"));
        EXPECT_EQ(result, QStringLiteral("begin\r\n"));
        // Two events arrive: the output chunk and the final empty chunk.
        EXPECT_EQ(events, 2);
        // Virtual time moves less than 100 ms, far short of the program's 5000 ms.
        EXPECT_LT(m_runtime.tickMs() - runStart, 100);
    }
}

}  // namespace
