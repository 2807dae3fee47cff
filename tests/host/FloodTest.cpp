// The privileged part under a flood of calls from a local user who has no session, as the real
// lullmeterd and polkitd meet it on the private bus, which lets a connection await 128 replies at
// most, as the system bus does. polkit's checks of that user's calls wait their turn, so the
// service's connection never fills: logind still answers the session watch (no headless program
// under a user at the desktop) and polkit the user at the machine, as fast as without the flood.

#include "ChildProcesses.h"
#include "DaemonEnvironment.h"
#include "FakeLogind.h"
#include "OtherUser.h"
#include "PrivateBus.h"
#include "RealPolkit.h"
#include "platform/linux/SystemInstallation.h"
#include "platform/linux/SystemService.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace hosttest {
namespace {

namespace ss = linuxbackend::systemservice;

constexpr uid_t kFlooder = kNobody;
const uid_t kAtTheMachine = kOtherUser;
constexpr int kProcessWait_ms = 60000;
// Connections and calls in flight on each: four times what the service's connection may await.
const QString kFloodConnections = QStringLiteral("64");
const QString kFloodCallsEach = QStringLiteral("8");
const QString kFloodLasts_ms = QStringLiteral("6000");
constexpr int kCallsAtTheMachine = 10;
// The flooder's calls refused before the user at the machine calls.
constexpr qsizetype kFloodUnderWay = 200;
// How often the flooder's remote shells come and go, each a change that the session watch looks at.
constexpr int kSessionChangeEvery_ms = 100;

// polkitd cannot see the sessions of this machine in a test: a rule says who is at the machine.
// Everybody else gets what the service's actions allow by default, which is nothing without a session.
QByteArray atTheMachineRule() {
    const struct passwd* user = ::getpwuid(kAtTheMachine);
    return QStringLiteral(
               "polkit.addRule(function(action, subject) {\n"
               "  if (action.id.indexOf(\"org.lullmeter.\") == 0 && subject.user == \"%1\")\n"
               "    return polkit.Result.YES;\n"
               "});\n")
        .arg(QString::fromLocal8Bit(user ? user->pw_name : "daemon"))
        .toUtf8();
}

// The program the service would run headless: it only stays.
const char kStandIn[] = "#!/bin/sh\nexec sleep 600\n";

class FloodTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RealPolkit::available()) GTEST_SKIP() << "needs root and polkitd";
        ASSERT_TRUE(PrivateBus::instance().isRunning());
        m_logind = startFakeLogind(m_log, m_logindService);
        ASSERT_NE(m_logind, nullptr);
        m_logind->addSession(QStringLiteral("g0"));
        m_polkit =
            std::make_unique<RealPolkit>(linuxbackend::SystemInstallation::polkitActionsText(), atTheMachineRule());
        ASSERT_TRUE(m_polkit->waitUntilReady()) << m_polkit->output().toStdString();

        const QString built = QStringLiteral(LULLMETER_PROGRAM_FOLDER);
        ASSERT_TRUE(
            QFile::link(built + QStringLiteral("/lullmeterd"), m_programs.filePath(QStringLiteral("lullmeterd"))));
        QFile program(m_programs.filePath(QStringLiteral("lullmeter")));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(kStandIn);
        program.close();
        ASSERT_TRUE(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));
        ASSERT_TRUE(QFile::copy(built + QStringLiteral("/bin/data.mde"), m_state.filePath(QStringLiteral("data.mde"))));

        m_daemon.setProcessEnvironment(daemonEnvironment(m_state.path(), m_runtime.path()));
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(m_programs.filePath(QStringLiteral("lullmeterd")), {});
        ASSERT_TRUE(m_daemon.waitForStarted());
        QDBusConnection bus = PrivateBus::instance().connect(QStringLiteral("flood-test"));
        ASSERT_TRUE(until([&] { return bus.interface()->isServiceRegistered(QString(ss::kBusName)).value(); }))
            << m_output.constData();
    }

    void TearDown() override {
        for (QProcess* process : {&m_flood, &m_atTheMachine, &m_daemon}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished();
        }
    }

    // Runs events, reads what lullmeterd says and looks whether it runs the program headless,
    // until the condition holds; whether it does.
    template <class Condition>
    bool until(Condition condition) {
        QDeadlineTimer deadline(kProcessWait_ms);
        while (!condition() && !deadline.hasExpired()) {
            m_daemon.waitForReadyRead(20);
            m_output += m_daemon.readAll();
            QCoreApplication::processEvents();
            if (m_daemon.state() == QProcess::Running && !childrenOf(m_daemon.processId()).isEmpty()) ++m_headless;
        }
        return condition();
    }

    void startProbe(QProcess& probe, uid_t user, const QStringList& args) {
        runAs(probe, user);
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QStringLiteral(IDENTITY_PROBE), args);
    }

    QStringList stampsAs(uid_t user, int count) {
        QProcess probe;
        startProbe(probe, user, {QStringLiteral("stamp"), PrivateBus::instance().address(), QString::number(count)});
        if (!until([&] { return probe.state() == QProcess::NotRunning; })) return {QStringLiteral("no end")};
        return QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    CallLog m_log;
    std::unique_ptr<FakeService> m_logindService;
    FakeLogind* m_logind = nullptr;
    std::unique_ptr<RealPolkit> m_polkit;
    QTemporaryDir m_programs;
    QTemporaryDir m_state;
    QTemporaryDir m_runtime;
    QProcess m_daemon;
    QProcess m_flood;
    QProcess m_atTheMachine;
    QByteArray m_output;
    int m_headless = 0;  // looks that found the program running headless
};

TEST_F(FloodTest, AUserWithoutASessionFloodsAndTheUserAtTheMachineIsAnsweredAndNoHeadlessProgramStarts) {
    ASSERT_EQ(stampsAs(kAtTheMachine, 1).value(0), QStringLiteral("stamped"))
        << "polkit answers for the user at the machine";
    ASSERT_EQ(stampsAs(kFlooder, 1).value(0), QStringLiteral("refused")) << "and refuses a user without a session";

    startProbe(m_flood, kFlooder,
               {QStringLiteral("flood"), PrivateBus::instance().address(), kFloodConnections, kFloodCallsEach,
                kFloodLasts_ms});
    ASSERT_TRUE(until([&] { return m_output.count("StampMaintenance refused") >= kFloodUnderWay; }))
        << "the flood began";
    startProbe(m_atTheMachine, kAtTheMachine,
               {QStringLiteral("stamp"), PrivateBus::instance().address(), QString::number(kCallsAtTheMachine)});
    // Meanwhile the flooder's remote shells come and go, and the session watch looks each time.
    int shells = 0;
    QElapsedTimer sinceChange;
    sinceChange.start();
    ASSERT_TRUE(until([&] {
        if (sinceChange.elapsed() >= kSessionChangeEvery_ms) {
            const QString id = QStringLiteral("r%1").arg(shells / 2);
            if (shells++ % 2 == 0) {
                SessionSpec shell;
                shell.user = QStringLiteral("nobody");
                shell.type = QStringLiteral("tty");
                shell.seat.clear();
                m_logind->addSession(id, shell);
            } else {
                m_logind->removeSession(id);
            }
            sinceChange.restart();
        }
        return m_flood.state() == QProcess::NotRunning && m_atTheMachine.state() == QProcess::NotRunning;
    }));

    const QStringList atTheMachine =
        QString::fromUtf8(m_atTheMachine.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(atTheMachine.count(QStringLiteral("stamped")), kCallsAtTheMachine)
        << atTheMachine.join(u' ').toStdString();
    std::printf("the user at the machine during the flood: %s\n", qUtf8Printable(atTheMachine.join(u", ")));
    const QStringList flood = QString::fromUtf8(m_flood.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    std::printf("the flooder's answers: %s; remote shells opened and closed: %d\n", qUtf8Printable(flood.join(u", ")),
                shells);
    EXPECT_TRUE(flood.contains(QStringLiteral("answered 0"))) << flood.join(u' ').toStdString();
    EXPECT_TRUE(flood.contains(QStringLiteral("other 0")))
        << "nothing refused by the bus: " << flood.join(u' ').toStdString();
    EXPECT_FALSE(m_output.contains("LimitsExceeded")) << "the service's connection filled";
    EXPECT_EQ(m_headless, 0) << "the program ran headless while a user was at the desktop";

    EXPECT_EQ(stampsAs(kAtTheMachine, 1).value(0), QStringLiteral("stamped")) << "the service answers after the flood";
    EXPECT_EQ(m_headless, 0);
}

}  // namespace
}  // namespace hosttest
