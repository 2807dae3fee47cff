/*
 * Exercises LinuxPower against a fake logind on the private test bus, judging each request by what
 * reached logind, what the call returned, and what went to stdout or the log. SetUp starts the
 * fake, registers this program's session "31", and builds one backend connection and a
 * LinuxSystem; power() then makes a LinuxPower over them for the chosen dry-run flag and session.
 * Each test sets the fake's answers before it calls, since the checks read the fake's CallLog
 * afterwards. Two parameterized suites run every request under each arrangement of sessions and
 * under each way logind's answer about sessions can fail.
 */
#include "FakeLogind.h"
#include "LogCapture.h"
#include "PrivateBus.h"
#include "platform/linux/LinuxPower.h"
#include "platform/linux/LinuxSystem.h"
#include "runtime/VirtualRuntime.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTimer>
#include <functional>

using linuxbackend::LinuxPower;
using linuxbackend::LinuxSystem;

namespace hosttest {
namespace {

// Stands in for a window with a queued event: it counts only QEvent::User events and hands every
// other event to QObject::event, so the object still behaves normally otherwise.
class EventCounter : public QObject {
public:
    int events = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++events;
        return true;
    }
};

class PowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the private bus, the test ends here as skipped, and no fake or LinuxPower is
        // ever built.
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_logind = startFakeLogind(m_log, m_service);
        ASSERT_NE(m_logind, nullptr);
        // Registered before any LinuxPower exists, so that the default session of power() is one
        // logind knows.
        m_logind->addSession(kOwn);
        m_bus = std::make_unique<QDBusConnection>(backendConnection());
        m_system = std::make_unique<LinuxSystem>(*m_bus, QString());
    }

    // An empty session stands for the headless instance that runs outside any session; kOwn is the
    // session registered in SetUp.
    LinuxPower power(bool dryRun = false, const QString& session = kOwn) {
        return LinuxPower(*m_bus, *m_system, dryRun, session);
    }

    static inline const QString kOwn = QStringLiteral("31");

    // The text of each call the fake received, in order, such as "Suspend 0"; "asleep" follows a
    // sleep the fake carried out.
    CallLog m_log;
    std::unique_ptr<FakeService> m_service;
    // Not owned by the fixture; it is only a handle on the fake that startFakeLogind made.
    FakeLogind* m_logind = nullptr;
    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<LinuxSystem> m_system;
};

// The answers are read again at each question: changing canHibernate after the LinuxPower is built
// changes the result, and lastRefusal holds the most recent reason only.
TEST_F(PowerTest, CapabilitiesFollowLogindsAnswer) {
    m_logind->canHibernate = QStringLiteral("yes");
    m_logind->canSuspend = QStringLiteral("challenge");
    LinuxPower p = power();
    EXPECT_TRUE(p.hibernateAllowed());
    EXPECT_FALSE(p.suspendAllowed()) << "only a plain yes allows it";
    EXPECT_EQ(p.lastRefusal(),
              QStringLiteral("logind answers CanSuspend \"challenge\": only with an administrator's password"));
    m_logind->canHibernate = QStringLiteral("na");
    EXPECT_FALSE(p.hibernateAllowed());
    EXPECT_EQ(p.lastRefusal(), QStringLiteral("logind answers CanHibernate \"na\": this PC cannot"));
}

// true asks for hibernate and false for suspend, as the logged method names show.
TEST_F(PowerTest, SleepReturnsAfterTheWakeUp) {
    LinuxPower p = power();
    EXPECT_TRUE(p.setSuspendState(true));
    EXPECT_EQ(m_log.all(), (QStringList{QStringLiteral("Hibernate 0"), QStringLiteral("asleep")}));
}

TEST_F(PowerTest, NothingOfTheProgramRunsWhileTheSleepIsPending) {
    // A timer that is always due and an event already queued for a window: neither is handled
    // before the request returns, and each is handled once afterwards.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    EventCounter window;
    QCoreApplication::postEvent(&window, new QEvent(QEvent::User));

    LinuxPower p = power();
    EXPECT_TRUE(p.setSuspendState(false));
    EXPECT_EQ(m_log.all(), (QStringList{QStringLiteral("Suspend 0"), QStringLiteral("asleep")}));
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(window.events, 0);
    // A single pass delivers both, so the counts of 0 before it show that the wait for the wake-up
    // ran neither the timer nor the queued event.
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(window.events, 1);
}

// Both ways fail: logind refuses the call, or it accepts it and the sleep never begins; the 50 ms
// timeout keeps the second wait short. Each attempt still reached logind, so two Suspend calls are
// logged.
TEST_F(PowerTest, RefusedOrNeverStartedSleepIsFalse) {
    m_logind->sleepRefused = true;
    LinuxPower p = power();
    EXPECT_FALSE(p.setSuspendState(false));
    m_logind->sleepRefused = false;
    m_logind->sleepNeverStarts = true;
    p.setSleepStartTimeout(50);
    EXPECT_FALSE(p.setSuspendState(false));
    EXPECT_EQ(m_log.all(), (QStringList{QStringLiteral("Suspend 0"), QStringLiteral("Suspend 0")}));
}

TEST_F(PowerTest, AFailedCallIsLoggedWithTheServicesError) {
    m_logind->sleepRefused = true;
    LogCapture log(QStringLiteral("lullmeter.platform.linux.debug=true"));
    // The debug message names the interface and method, the service, the object path, and the
    // error name with its message.
    EXPECT_FALSE(power().setSuspendState(true));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral(
                                  "lullmeter.platform.linux: D-Bus call org.freedesktop.login1.Manager.Hibernate "
                                  "on org.freedesktop.login1 /org/freedesktop/login1 failed: "
                                  "org.freedesktop.login1.SleepVerbNotSupported: no")});
}

// Traced through the log: lock goes to Session.Lock of session 31, exit code 0 terminates that
// session, 2 reboots, 12 powers off, shutdownNow powers off, and 7 returns false without any call.
TEST_F(PowerTest, SessionAndMachineRequests) {
    LinuxPower p = power();
    p.lockWorkStation();
    EXPECT_TRUE(p.exitWindows(0));
    EXPECT_TRUE(p.exitWindows(2));
    EXPECT_TRUE(p.exitWindows(12));
    p.shutdownNow();
    EXPECT_FALSE(p.exitWindows(7));
    EXPECT_EQ(m_log.all(),
              (QStringList{QStringLiteral("Session.Lock 31"), QStringLiteral("Session.Terminate 31"),
                           QStringLiteral("Reboot 0"), QStringLiteral("PowerOff 0"), QStringLiteral("PowerOff 0")}));
    // enableShutdownPrivilege leaves the system's last error at 0, here clearing the 1300 set just
    // before.
    m_system->setLastError(1300);
    p.enableShutdownPrivilege();
    EXPECT_EQ(m_system->lastError(), 0u);
}

TEST_F(PowerTest, DryRunPrintsSleepsBrieflyAndEndsTheProgramAsTheMachineGoingDown) {
    // The runtime is a local, so it is unset again before the test returns.
    rt::VirtualRuntime runtime;  // catches the end of the program
    rt::setRuntime(&runtime);
    LinuxPower p = power(true);
    // A dry-run sleep of 0 makes each sleep return at once and print "back after 0 s".
    p.setDryRunSleep(0);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(p.setSuspendState(true));
    EXPECT_TRUE(p.setSuspendState(false));
    p.lockWorkStation();
    EXPECT_THROW(p.exitWindows(platform::ExitLogOff), rt::ProgramEnded);
    EXPECT_THROW(p.exitWindows(platform::ExitReboot), rt::ProgramEnded);
    EXPECT_THROW(p.exitWindows(platform::ExitForcedPowerOff), rt::ProgramEnded);
    EXPECT_THROW(p.shutdownNow(), rt::ProgramEnded);
    rt::setRuntime(nullptr);
    const QString ends = QStringLiteral(" (dry run: the program ends, as the machine going down would end it)\n");
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()),
              QStringLiteral("power: hibernate (dry run: back after 0 s)\npower: suspend (dry run: back after 0 s)\n"
                             "power: lock\npower: logoff") +
                  ends + QStringLiteral("power: reboot") + ends + QStringLiteral("power: poweroff") + ends +
                  QStringLiteral("power: shutdown-now") + ends);
    EXPECT_TRUE(m_log.all().isEmpty()) << "nothing reached logind";
}

// A dry run with logind reachable asks it like a real run would, and prints nothing while doing
// so.
TEST_F(PowerTest, DryRunAsksLogindWhereItAnswers) {
    m_logind->canHibernate = QStringLiteral("no");
    m_logind->canSuspend = QStringLiteral("yes");
    LinuxPower p = power(true);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(p.hibernateAllowed());
    EXPECT_TRUE(p.suspendAllowed());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Whose session is in use decides whether this instance may lock, sleep or power off: every
// request of the power facility, for each arrangement of this program's session and another.
struct GateCase {
    const char* name;
    bool ownSession;  // false: the program runs outside any session (the headless instance)
    bool ownActive;
    // Registered as session "32" beside this program's own.
    SessionSpec other;
    bool mayAct;
};

// Starts from an active session of user "bob", and each case edits only what sets it apart.
SessionSpec otherSession(const std::function<void(SessionSpec&)>& edit) {
    SessionSpec spec;
    spec.user = QStringLiteral("bob");
    spec.active = true;
    edit(spec);
    return spec;
}

// Traced: with its own session in the background, another active user's session with a seat
// blocks, and so does an active tty session without a seat; a greeter, a closing session, or an
// inactive one leaves the way open.
const GateCase kGateCases[] = {
    {"ActiveSessionWhileAnotherIsActiveToo", true, true, otherSession([](SessionSpec& s) { s.seat.clear(); }), true},
    {"BackgroundSessionWhileAnotherUserWorks", true, false, otherSession([](SessionSpec&) {}), false},
    {"BackgroundSessionWhileARemoteShellIsOpen", true, false, otherSession([](SessionSpec& s) {
         s.type = QStringLiteral("tty");
         s.seat.clear();
     }),
     false},
    {"BackgroundSessionAtTheLoginScreen", true, false,
     otherSession([](SessionSpec& s) { s.sessionClass = QStringLiteral("greeter"); }), true},
    {"BackgroundSessionWhileTheOtherIsLoggedOut", true, false,
     otherSession([](SessionSpec& s) { s.state = QStringLiteral("closing"); }), true},
    {"BackgroundSessionWhileTheOtherIsInactiveToo", true, false, otherSession([](SessionSpec& s) { s.active = false; }),
     true},
    {"HeadlessWhileAUserWorks", false, false, otherSession([](SessionSpec&) {}), false},
    {"HeadlessAtTheLoginScreen", false, false,
     otherSession([](SessionSpec& s) { s.sessionClass = QStringLiteral("greeter"); }), true},
};

class PowerGateTest : public PowerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PowerGateTest, EveryRequestGoesThroughOrNoneReachesLogind) {
    const GateCase& c = GetParam();
    // Session 31 is made inactive even in the headless cases, which pass no session to power().
    m_logind->changeSession(kOwn, [&](SessionSpec& s) { s.active = c.ownActive; });
    m_logind->addSession(QStringLiteral("32"), c.other);
    LinuxPower p = power(false, c.ownSession ? kOwn : QString());
    p.lockWorkStation();
    const bool hibernated = p.setSuspendState(true);
    const bool suspended = p.setSuspendState(false);
    const bool rebooted = p.exitWindows(platform::ExitReboot);
    const bool poweredOff = p.exitWindows(platform::ExitForcedPowerOff);
    p.shutdownNow();
    const bool loggedOff = p.exitWindows(platform::ExitLogOff);
    const QStringList calls = m_log.all();
    if (!c.mayAct) {
        EXPECT_EQ(calls, QStringList());
        EXPECT_FALSE(hibernated || suspended || rebooted || poweredOff || loggedOff);
        return;
    }
    // Without a session of its own, the program locks every session through LockSessions.
    const QString lock = c.ownSession ? QStringLiteral("Session.Lock 31") : QStringLiteral("LockSessions");
    // Only the first seven calls are fixed; the forced poweroff and shutdownNow both send
    // PowerOff, hence the count of 2.
    EXPECT_EQ(calls.mid(0, 7),
              (QStringList{lock, QStringLiteral("Hibernate 0"), QStringLiteral("asleep"), QStringLiteral("Suspend 0"),
                           QStringLiteral("asleep"), QStringLiteral("Reboot 0"), QStringLiteral("PowerOff 0")}));
    EXPECT_EQ(calls.count(QStringLiteral("PowerOff 0")), 2);
    EXPECT_TRUE(hibernated && suspended && rebooted && poweredOff);
    EXPECT_EQ(loggedOff, c.ownSession) << "only a session can be logged off";
}

// The generator turns each case's name into the test name, so those names must stay valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Sessions, PowerGateTest, ::testing::ValuesIn(kGateCases),
                         [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// A look at the sessions that gets no answer from logind proves nobody absent: every request is
// refused, says why, and none reaches logind.
struct FailedLookCase {
    const char* name;
    bool ownSession;
    // Run on the fake before the LinuxPower is built, so each case starts out with logind failing.
    std::function<void(FakeLogind&)> fail;
};

const QString kNoReply = QStringLiteral("org.freedesktop.DBus.Error.NoReply");

// One case for each look that can fail: listing the sessions, reading a listed session, finding
// the headless instance's session by PID, and fetching an active session.
const FailedLookCase kFailedLooks[] = {
    {"HeadlessWhileTheListFails", false,
     [](FakeLogind& l) {
         l.failCalls(QStringLiteral("ListSessions"), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));
     }},
    {"HeadlessWhileASessionCannotBeRead", false,
     [](FakeLogind& l) { l.listUnreadableSession(QStringLiteral("40"), kNoReply); }},
    {"HeadlessWhileItsOwnSessionCannotBeAskedFor", false,
     [](FakeLogind& l) { l.failCalls(QStringLiteral("GetSessionByPID"), kNoReply); }},
    {"ActiveSessionThatCannotBeAskedFor", true,
     [](FakeLogind& l) { l.failCalls(QStringLiteral("GetSession"), kNoReply); }},
};

class PowerFailedLookTest : public PowerTest, public ::testing::WithParamInterface<FailedLookCase> {};

TEST_P(PowerFailedLookTest, EveryRequestIsRefusedAndNoneReachesLogind) {
    GetParam().fail(*m_logind);
    LinuxPower p = power(false, GetParam().ownSession ? kOwn : QString());
    p.lockWorkStation();
    EXPECT_FALSE(p.setSuspendState(true));
    EXPECT_FALSE(p.setSuspendState(false));
    EXPECT_FALSE(p.exitWindows(platform::ExitReboot));
    EXPECT_FALSE(p.exitWindows(platform::ExitForcedPowerOff));
    p.shutdownNow();
    EXPECT_FALSE(p.exitWindows(platform::ExitLogOff));
    EXPECT_EQ(m_log.all(), QStringList());
    EXPECT_TRUE(p.lastRefusal().startsWith(QStringLiteral("logind cannot tell which sessions are in use")))
        << p.lastRefusal().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Logind, PowerFailedLookTest, ::testing::ValuesIn(kFailedLooks),
                         [](const auto& info) { return std::string(info.param.name); });

// Session 32 uses the fake's default spec. The refusal comes before the dry run would act, so
// nothing throws ProgramEnded even though the runtime would catch it.
TEST_F(PowerTest, ARefusalSaysWhyAndTheDryRunNeitherActsNorEnds) {
    m_logind->changeSession(kOwn, [](SessionSpec& s) { s.active = false; });
    m_logind->addSession(QStringLiteral("32"));
    rt::VirtualRuntime runtime;  // a dry run that went on would end the program here
    rt::setRuntime(&runtime);
    LogCapture log(QStringLiteral("lullmeter.platform.linux.debug=true"));
    LinuxPower p = power(true);
    testing::internal::CaptureStdout();
    p.lockWorkStation();
    EXPECT_FALSE(p.exitWindows(platform::ExitForcedPowerOff));
    rt::setRuntime(nullptr);
    // stdout gives the short reason, and the debug log names both sessions.
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()),
              QStringLiteral("power: lock refused: another session is in use\n"
                             "power: poweroff refused: another session is in use\n"));
    EXPECT_TRUE(log.messages().contains(
        QStringLiteral("lullmeter.platform.linux: lock refused: this program's session 31 is not the active one, "
                       "session 32 is in use")))
        << log.messages().join(u'\n').toStdString();
}

TEST(PowerWithoutLogind, OnlyTheDryRunAnswersYesAndSaysSoOnce) {
    // A connection named "none" that was never opened, so every call to logind fails.
    LinuxSystem system(QDBusConnection(QStringLiteral("none")), QString());
    LinuxPower real(QDBusConnection(QStringLiteral("none")), system, false);
    EXPECT_FALSE(real.hibernateAllowed());
    EXPECT_FALSE(real.suspendAllowed());
    LinuxPower dry(QDBusConnection(QStringLiteral("none")), system, true);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(dry.hibernateAllowed());
    EXPECT_TRUE(dry.suspendAllowed());
    EXPECT_TRUE(dry.hibernateAllowed());
    dry.setDryRunSleep(0);
    EXPECT_TRUE(dry.setSuspendState(true));
    EXPECT_TRUE(dry.setSuspendState(false));
    // Each notice is printed once: the first comes at the first question and is not repeated on
    // the third, and the second comes with the first sleep.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "power: logind cannot be reached; the dry run answers that hibernate and standby are allowed\n"
              "power: logind cannot be reached; the dry run goes on as if nobody else were at the machine\n"
              "power: hibernate (dry run: back after 0 s)\n"
              "power: suspend (dry run: back after 0 s)\n");
    // The same missing logind that the dry run passes over leaves the real instance refusing, with
    // its reason recorded.
    EXPECT_FALSE(real.setSuspendState(true)) << "only the dry run goes on without logind";
    EXPECT_TRUE(real.lastRefusal().startsWith(QStringLiteral("logind cannot tell")))
        << real.lastRefusal().toStdString();
}

}  // namespace
}  // namespace hosttest
