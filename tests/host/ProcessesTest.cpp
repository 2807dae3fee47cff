#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxProcesses.h"
#include "platform/linux/StartStyle.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using linuxbackend::LinuxFiles;
using linuxbackend::LinuxProcesses;

namespace {

// A program folder holding shell scripts named as the system's own programs and as outside ones.
class ProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("drive_c/WINDOWS/system32"));
        // Prints each argument it receives between bars, so the argument split is visible.
        writeScript(QStringLiteral("sollary"), "printf '[%s]' \"$@\"\n");
        writeScript(QStringLiteral("drive_c/WINDOWS/system32/tool.exe"), "printf '[%s]' \"$@\"\n");
        m_files = std::make_unique<LinuxFiles>(m_dir.path(), m_dir.path() + QStringLiteral("/drive_c"));
        m_processes = std::make_unique<LinuxProcesses>(*m_files);
    }

    void writeScript(const QString& name, const char* body) {
        QFile f(m_dir.path() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.write(body);
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }

    // Everything a console run writes until its pipe breaks; each read is at most 256 bytes.
    QByteArray readAll(const QString& commandLine, int* reads = nullptr) {
        std::unique_ptr<platform::ConsoleRun> run = m_processes->startConsole(commandLine);
        EXPECT_NE(run, nullptr);
        if (!run) return {};
        QByteArray all;
        int count = 0;
        while (std::optional<QByteArray> chunk = run->read(256)) {
            EXPECT_LE(chunk->size(), 256);
            EXPECT_FALSE(chunk->isEmpty());
            all += *chunk;
            ++count;
        }
        if (reads) *reads = count;
        return all;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<LinuxFiles> m_files;
    std::unique_ptr<LinuxProcesses> m_processes;
};

TEST_F(ProcessesTest, ExitCodeIsStillActiveUntilTheProcessEnds) {
    const qint64 pid = m_processes->start(QStringLiteral("sleep 5"), platform::StyleHidden);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(m_processes->exitCode(pid), platform::kStillActive);

    const qint64 quick = m_processes->start(QStringLiteral("/bin/sh -c \"exit 3\""), platform::StyleNormalFocus);
    ASSERT_GT(quick, 0);
    // Wait for the real process without reaping it, then ask.
    siginfo_t info{};
    waitid(P_PID, id_t(quick), &info, WEXITED | WNOWAIT);
    EXPECT_EQ(m_processes->exitCode(quick), 3);
    EXPECT_EQ(m_processes->exitCode(quick), 3) << "the reaped code stays available";
    ::kill(pid_t(pid), SIGKILL);
    waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);
    EXPECT_EQ(m_processes->exitCode(pid), 128 + SIGKILL);
}

// Whether the process has ended and waits for its parent to reap it.
bool isZombie(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    // "pid (name) state ...": the name may hold blanks and parentheses.
    const QByteArray text = stat.readAll();
    const qsizetype nameEnd = text.lastIndexOf(')');
    return nameEnd >= 0 && text.mid(nameEnd + 2, 1) == "Z";
}

// A program started without waiting (the start-up's powercfg) is reaped by the event loop when
// it ends, not at the next start, and its exit code stays for a later query.
TEST_F(ProcessesTest, AChildNobodyWaitsForIsReapedWhenItEnds) {
    const qint64 pid = m_processes->start(QStringLiteral("sh -c \"exit 4\""), platform::StyleHidden);
    ASSERT_GT(pid, 0);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT), 0);
    ASSERT_TRUE(isZombie(pid));

    QTimer giveUp;  // only so that a failure ends
    giveUp.setSingleShot(true);
    giveUp.start(30000);
    while (isZombie(pid) && giveUp.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(isZombie(pid));
    EXPECT_EQ(m_processes->exitCode(pid), 4);
}

TEST_F(ProcessesTest, UnknownProcessesAndProgramsFail) {
    EXPECT_EQ(m_processes->exitCode(0), std::nullopt);
    EXPECT_EQ(m_processes->exitCode(999999), std::nullopt);
    EXPECT_EQ(m_processes->start(QStringLiteral("no-such-program-here.exe /x"), 1), 0);
    EXPECT_EQ(m_processes->startConsole(QStringLiteral("\"C:\\missing\\prog.exe\"")), nullptr);
}

TEST_F(ProcessesTest, ConsoleOutputComesInChunksOfAtMost256Bytes) {
    int reads = 0;
    const QByteArray all = readAll(QStringLiteral("sh -c \"printf '%600s' '' | tr ' ' x; echo err >&2\""), &reads);
    EXPECT_EQ(all, QByteArray(600, 'x') + "err\n");
    EXPECT_GE(reads, 3);
}

TEST_F(ProcessesTest, PipeBreaksOnlyWhenEveryHolderOfTheWriteEndHasEnded) {
    // The console program ends at once, but its background child keeps the pipe open for 0.2 s.
    QElapsedTimer took;
    took.start();
    const QByteArray all = readAll(QStringLiteral("sh -c \"(sleep 0.2; echo late) & echo early\""));
    EXPECT_EQ(all, QByteArray("early\nlate\n"));
    EXPECT_GE(took.elapsed(), 150);
}

TEST_F(ProcessesTest, OwnProgramsGetTheArgumentTextAsOneArgumentUnchanged) {
    EXPECT_EQ(readAll(QStringLiteral("\"C:\\Program Files\\Lullmeter\\sollary.exe\" -Tyvorne  a\"b  ")),
              QByteArray("[-Tyvorne  a\"b  ]"));
    EXPECT_EQ(readAll(QStringLiteral("SOLLARY")), QByteArray("[]")) << "no argument for empty text";
    // Found in the system directory of drive C:, split by the Windows rules.
    EXPECT_EQ(readAll(QStringLiteral("tool \"a b\" c\\\"d")), QByteArray("[a b][c\"d]"));
}

// Unquoted, a program path with blanks is found as the system finds it: the maintenance starts the
// update programs so, and a scanner may be named so.
TEST_F(ProcessesTest, UnquotedProgramPathWithBlanksIsFoundAsTheSystemFindsIt) {
    EXPECT_EQ(readAll(QStringLiteral("C:\\Program Files\\Lullmeter\\sollary.exe -tyvorne")), QByteArray("[-tyvorne]"));
    QDir(m_dir.path()).mkpath(QStringLiteral("drive_c/Program Files/Scan Tools"));
    writeScript(QStringLiteral("drive_c/Program Files/Scan Tools/scan.exe"), "printf '[%s]' \"$@\"\n");
    EXPECT_EQ(readAll(QStringLiteral("c:\\program files\\scan tools\\scan.exe /all c:\\")), QByteArray("[/all][c:\\]"));
}

TEST_F(ProcessesTest, OwnProgramsLearnTheWindowStyleOfTheirStart) {
    // Each writes the style it found in its environment beside itself.
    const char* body = "printf '%s' \"${LULLMETER_WINDOW_STYLE-none}\" > \"$0.style\"\n";
    writeScript(QStringLiteral("varrick"), body);
    writeScript(QStringLiteral("drive_c/WINDOWS/system32/other.exe"), body);
    const auto styleSeen = [&](const QString& commandLine, int style, const QString& program) {
        const qint64 pid = m_processes->start(commandLine, style);
        EXPECT_GT(pid, 0);
        siginfo_t info{};
        waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);
        QFile written(program + QStringLiteral(".style"));
        return written.open(QIODevice::ReadOnly) ? QString::fromLatin1(written.readAll()) : QString();
    };
    EXPECT_EQ(styleSeen(QStringLiteral("varrick -x"), platform::StyleHidden, m_dir.path() + QStringLiteral("/varrick")),
              QStringLiteral("0"));
    EXPECT_EQ(styleSeen(QStringLiteral("other"), platform::StyleHidden,
                        m_dir.path() + QStringLiteral("/drive_c/WINDOWS/system32/other.exe")),
              QStringLiteral("none"))
        << "only our own programs are told";

    qputenv(linuxbackend::kStartStyleVariable, "0");
    EXPECT_EQ(linuxbackend::takeStartStyleFromEnvironment(), platform::StyleHidden);
    EXPECT_FALSE(qEnvironmentVariableIsSet(linuxbackend::kStartStyleVariable)) << "children do not inherit it";
    qputenv(linuxbackend::kStartStyleVariable, "hidden");
    EXPECT_EQ(linuxbackend::takeStartStyleFromEnvironment(), platform::StyleNormalFocus);
    EXPECT_EQ(linuxbackend::takeStartStyleFromEnvironment(), platform::StyleNormalFocus) << "none given";
}

TEST_F(ProcessesTest, EndIsNotifiedThroughTheEventLoopAndTheExitCodeStays) {
    const qint64 pid = m_processes->start(QStringLiteral("sh -c \"sleep 0.2; exit 3\""), platform::StyleHidden);
    ASSERT_GT(pid, 0);
    bool ended = false;
    bool unknownEnded = false;
    m_processes->notifyEnded(pid, [&] { ended = true; });
    m_processes->notifyEnded(999999, [&] { unknownEnded = true; });
    int events = 0;
    while (!ended || !unknownEnded) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++events;
        ASSERT_LT(events, 1000) << "the wait must block, not spin";
    }
    EXPECT_EQ(m_processes->exitCode(pid), 3);
}

}  // namespace
