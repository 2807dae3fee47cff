// The privileged part as the machine runs it: the built lullmeterd on the private bus standing in
// for the system bus, with the built main program beside it. With nobody logged on it runs the
// program headless, which takes its settings from the service; a user's session stops it.

#include "ChildProcesses.h"
#include "DaemonEnvironment.h"
#include "FakeLogind.h"
#include "PrivateBus.h"
#include "platform/linux/SystemService.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

namespace hosttest {
namespace {

constexpr int kProcessWait_ms = 30000;

bool link(const QString& from, const QString& to) {
    return ::symlink(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

class DaemonProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        const QString built = QStringLiteral(LULLMETER_PROGRAM_FOLDER);
        // The program folder holds no database: the programs must take their settings from the service.
        for (const char* program : {"lullmeterd", "lullmeter"})
            ASSERT_TRUE(link(built + u'/' + QLatin1String(program), m_programs.filePath(QLatin1String(program))));
        ASSERT_TRUE(QFile::copy(built + QStringLiteral("/bin/data.mde"), m_state.filePath(QStringLiteral("data.mde"))));
        m_logind = startFakeLogind(m_log, m_logindService);
        ASSERT_NE(m_logind, nullptr);
    }

    void TearDown() override {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

    void startDaemon() {
        m_daemon.setProcessEnvironment(daemonEnvironment(m_state.path(), m_runtime.path()));
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(m_programs.filePath(QStringLiteral("lullmeterd")), {});
        ASSERT_TRUE(m_daemon.waitForStarted());
    }

    template <class Condition>
    bool waitFor(Condition condition) {
        QDeadlineTimer deadline(kProcessWait_ms);
        while (!condition() && !deadline.hasExpired()) {
            m_daemon.waitForReadyRead(50);
            m_output += m_daemon.readAll();
            QCoreApplication::processEvents();
        }
        return condition();
    }

    CallLog m_log;
    QTemporaryDir m_programs;
    QTemporaryDir m_state;
    QTemporaryDir m_runtime;
    std::unique_ptr<FakeService> m_logindService;
    FakeLogind* m_logind = nullptr;
    QProcess m_daemon;
    QByteArray m_output;
};

TEST_F(DaemonProcessTest, NobodyLoggedOnRunsTheProgramHeadlessOnTheServicesSettingsAndAUserStopsIt) {
    // The report of the night's sweep, which the headless program would read where nobody sees it.
    ASSERT_TRUE(QDir(m_state.path()).mkpath(QStringLiteral("drive_c")));
    QFile night(m_state.filePath(QStringLiteral("drive_c/sophos.log")));
    ASSERT_TRUE(night.open(QIODevice::WriteOnly));
    night.write(">>> Virus 'EICAR' found in file c:\\eicar.com\n");
    night.close();
    startDaemon();
    ASSERT_TRUE(waitFor([&] { return m_output.contains("Lullmeter Service Started"); }))
        << "the headless program did not start: " << m_output.constData();
    EXPECT_FALSE(m_output.contains("cannot be opened")) << m_output.constData();
    EXPECT_FALSE(QFile::exists(night.fileName()));
    EXPECT_TRUE(QFile::exists(m_state.filePath(QStringLiteral("reports/sophos.log")))) << "kept for the next user";
    const qint64 daemon = m_daemon.processId();
    EXPECT_EQ(childrenOf(daemon).size(), 1);

    m_logind->addSession(QStringLiteral("2"));
    EXPECT_TRUE(waitFor([&] { return childrenOf(daemon).isEmpty(); })) << "a user logged on, the headless program runs on";
    EXPECT_FALSE(m_output.contains("power:")) << "nothing is powered off: " << m_output.constData();
    EXPECT_FALSE(m_output.contains("it is killed")) << "the program ends through its own stop path";

    m_logind->removeSession(QStringLiteral("2"));
    EXPECT_TRUE(waitFor([&] { return childrenOf(daemon).size() == 1; })) << "the last user left";

    ::kill(static_cast<pid_t>(daemon), SIGTERM);
    ASSERT_TRUE(m_daemon.waitForFinished(kProcessWait_ms));
    EXPECT_EQ(m_daemon.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_daemon.exitCode(), 0);
    m_output += m_daemon.readAll();
    EXPECT_FALSE(m_output.contains("it is killed")) << m_output.constData();
}

}  // namespace
}  // namespace hosttest
