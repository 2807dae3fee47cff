// The privileged part's watch of logind's sessions: a graphical session that turns closing is seen
// as it turns, whether logind signals it or only rewrites the session's state file; a user's own
// session's hints cost it nothing, a burst of changes that matter is looked at once or twice, and
// the look never keeps the service from answering its callers.

#include "EventsUntil.h"
#include "FakeLogind.h"
#include "PrivateBus.h"
#include "daemon/Daemon.h"
#include "daemon/SessionWatch.h"
#include "platform/linux/SystemService.h"
#include "store/DeliveredDatabase.h"
#include "store/PasswordForm.h"

#include <gtest/gtest.h>
#include <QDBusPendingCall>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>

namespace hosttest {
namespace {

namespace ss = linuxbackend::systemservice;

SessionSpec textConsole() {
    SessionSpec tty;
    tty.type = QStringLiteral("tty");
    tty.user = QStringLiteral("mallory");
    return tty;
}

class SessionWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_logind = startFakeLogind(m_log, m_service);
        ASSERT_NE(m_logind, nullptr);
    }
    void TearDown() override {
        if (m_logind) m_logind->holdSessionLists(false);
    }

    // Starts the watch and waits for its first look, which finds a graphical session.
    void start(lmdaemon::SessionWatch& watch, QSignalSpy& changes) {
        watch.setSessionFilesFolder(m_files.path());
        watch.start();
        ASSERT_TRUE(eventsUntil([&] { return !changes.isEmpty(); }));
        ASSERT_TRUE(watch.graphicalSessionExists());
    }

    CallLog m_log;
    std::unique_ptr<FakeService> m_service;
    FakeLogind* m_logind = nullptr;
    QTemporaryDir m_files;
};

// With Debian's KillUserProcesses=no a process left in the session keeps it closing after the log-out.
struct ClosingNotice {
    const char* how;
    bool signalled;      // PropertiesChanged of State on the session's object
    bool stateFileOnly;  // logind 252 only rewrites its state file
};

void PrintTo(const ClosingNotice& notice, std::ostream* out) { *out << notice.how; }

class SessionTurningClosingTest : public SessionWatchTest, public ::testing::WithParamInterface<ClosingNotice> {};

TEST_P(SessionTurningClosingTest, IsSeenAsItTurns) {
    if (GetParam().stateFileOnly) m_logind->keepStateFiles(m_files.path());
    m_logind->addSession(QStringLiteral("c1"));
    lmdaemon::SessionWatch watch(backendConnection());
    QSignalSpy changes(&watch, &lmdaemon::SessionWatch::changed);
    start(watch, changes);
    m_logind->changeSession(QStringLiteral("c1"), [](SessionSpec& s) { s.state = QStringLiteral("closing"); });
    if (GetParam().signalled)
        m_logind->signalSessionChange(QStringLiteral("c1"), {{QStringLiteral("State"), QStringLiteral("closing")}});
    ASSERT_TRUE(eventsUntil([&] { return !watch.graphicalSessionExists(); })) << GetParam().how;
    EXPECT_EQ(changes.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(HoweverLogindTells, SessionTurningClosingTest,
                         ::testing::Values(ClosingNotice{"signalled on the session's object", true, false},
                                           ClosingNotice{"in the session's state file only", false, true}),
                         [](const auto& info) {
                             return std::string(info.param.signalled ? "Signalled" : "StateFileOnly");
                         });

// A user may flip the idle and locked hints of their own session as often as they like.
TEST_F(SessionWatchTest, HintsOfASessionCostNoLook) {
    m_logind->addSession(QStringLiteral("g0"));
    m_logind->addSession(QStringLiteral("c1"), textConsole());
    lmdaemon::SessionWatch watch(backendConnection());
    QSignalSpy changes(&watch, &lmdaemon::SessionWatch::changed);
    start(watch, changes);
    const int before = m_logind->listSessionsCalls();
    for (int i = 0; i < 200; ++i) {
        m_logind->signalSessionChange(QStringLiteral("c1"), {{QStringLiteral("IdleHint"), i % 2 == 0}});
        m_logind->signalSessionChange(QStringLiteral("c1"), {{QStringLiteral("LockedHint"), i % 2 == 0}});
    }
    m_logind->removeSession(QStringLiteral("g0"));
    ASSERT_TRUE(eventsUntil([&] { return !watch.graphicalSessionExists(); }));
    EXPECT_EQ(m_logind->listSessionsCalls() - before, 1) << "only the session's end was looked at";
}

// While a look is under way, the changes that come are looked at together when it ends.
TEST_F(SessionWatchTest, ABurstOfChangesThatMatterIsLookedAtAFewTimesOnly) {
    constexpr int kChanges = 200;
    // Each look takes a few round trips to logind; the burst is sent in a few of them.
    constexpr int kMostLooks = kChanges / 20;
    m_logind->addSession(QStringLiteral("g0"));
    m_logind->addSession(QStringLiteral("c1"), textConsole());
    lmdaemon::SessionWatch watch(backendConnection());
    QSignalSpy changes(&watch, &lmdaemon::SessionWatch::changed);
    start(watch, changes);
    const int before = m_logind->listSessionsCalls();
    for (int i = 0; i < kChanges / 2; ++i) {
        m_logind->signalSessionChange(QStringLiteral("c1"), {{QStringLiteral("Active"), i % 2 == 0}});
        m_logind->signalSessionChange(
            QStringLiteral("c1"),
            {{QStringLiteral("State"), i % 2 ? QStringLiteral("active") : QStringLiteral("online")}});
    }
    m_logind->removeSession(QStringLiteral("g0"));
    ASSERT_TRUE(eventsUntil([&] { return !watch.graphicalSessionExists(); }));
    EXPECT_LE(m_logind->listSessionsCalls() - before, kMostLooks);
}

// A look that gets no complete answer from logind: the last answer stands while the look is tried
// again, and the change is seen once logind answers. A session that went while it was listed is
// an answer, not a failure.
struct LookAnswer {
    const char* name;
    std::function<void(FakeLogind&)> during;  // what logind does from the look on
    std::function<void(FakeLogind&)> mend;    // nullptr: the look is complete as it is
};

void PrintTo(const LookAnswer& answer, std::ostream* out) { *out << answer.name; }

const QString kLimitsExceeded = QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded");

const LookAnswer kLookAnswers[] = {
    {"TheListFails", [](FakeLogind& l) { l.failCalls(QStringLiteral("ListSessions"), kLimitsExceeded); },
     [](FakeLogind& l) { l.failCalls(QStringLiteral("ListSessions"), QString()); }},
    {"ASessionCannotBeRead",
     [](FakeLogind& l) {
         l.listUnreadableSession(QStringLiteral("u1"), QStringLiteral("org.freedesktop.DBus.Error.NoReply"));
     },
     [](FakeLogind& l) { l.removeSession(QStringLiteral("u1")); }},
    {"ASessionWentWhileListed", [](FakeLogind& l) { l.listUnreadableSession(QStringLiteral("u1"), QString()); },
     nullptr},
};

class SessionLookTest : public SessionWatchTest, public ::testing::WithParamInterface<LookAnswer> {};

TEST_P(SessionLookTest, AnIncompleteLookKeepsTheLastAnswerUntilLogindAnswers) {
    const LookAnswer& answer = GetParam();
    m_logind->addSession(QStringLiteral("g0"));
    lmdaemon::SessionWatch watch(backendConnection());
    watch.setRetryPauses({std::chrono::milliseconds(10), std::chrono::milliseconds(40)});
    QSignalSpy changes(&watch, &lmdaemon::SessionWatch::changed);
    start(watch, changes);
    answer.during(*m_logind);
    const int before = m_logind->listSessionsCalls();
    m_logind->removeSession(QStringLiteral("g0"));
    if (answer.mend) {
        ASSERT_TRUE(eventsUntil([&] { return m_logind->listSessionsCalls() - before >= 4; })) << "looked at again";
        EXPECT_TRUE(watch.graphicalSessionExists()) << "no answer is no proof that the user has gone";
        EXPECT_EQ(changes.size(), 1);
        answer.mend(*m_logind);
    }
    ASSERT_TRUE(eventsUntil([&] { return changes.size() == 2; }));
    EXPECT_FALSE(changes.last().at(0).toBool());
}

INSTANTIATE_TEST_SUITE_P(Logind, SessionLookTest, ::testing::ValuesIn(kLookAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// The privileged part starts the program headless on the first answer that nobody is at a desktop:
// a logind that cannot answer yet is no such answer.
TEST_F(SessionWatchTest, NothingIsToldBeforeAFirstCompleteAnswer) {
    m_logind->failCalls(QStringLiteral("ListSessions"), kLimitsExceeded);
    lmdaemon::SessionWatch watch(backendConnection());
    watch.setRetryPauses({std::chrono::milliseconds(10), std::chrono::milliseconds(40)});
    QSignalSpy changes(&watch, &lmdaemon::SessionWatch::changed);
    watch.setSessionFilesFolder(m_files.path());
    watch.start();
    ASSERT_TRUE(eventsUntil([&] { return m_logind->listSessionsCalls() >= 4; }));
    EXPECT_TRUE(changes.isEmpty());
    m_logind->failCalls(QStringLiteral("ListSessions"), QString());
    ASSERT_TRUE(eventsUntil([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(changes.first(), QVariantList{false});
}

// The watch and the service share the main thread: a look must not keep a caller waiting.
TEST_F(SessionWatchTest, ACallerIsAnsweredWhileLogindKeepsTheWatchWaiting) {
    QTemporaryDir programs, state;
    QFile program(programs.filePath(QStringLiteral("lullmeter")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\necho started > \"$(dirname \"$0\")/notes\"\nexec sleep 600\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    QString error;
    ASSERT_TRUE(store::createDeliveredDatabase(state.filePath(QStringLiteral("data.mde")),
                                               store::makePasswordHash(QStringLiteral("QUOBIX")), &error))
        << error.toStdString();
    lmdaemon::DaemonOptions options;
    options.programFolder = programs.path();
    options.stateFolder = state.path();
    options.systemBus = backendConnection();
    lmdaemon::Daemon daemon(options);
    ASSERT_TRUE(daemon.start(&error)) << error.toStdString();
    ASSERT_TRUE(eventsUntil([&] { return QFile::exists(programs.filePath(QStringLiteral("notes"))); }))
        << "nobody is logged on: the program runs";

    m_logind->holdSessionLists(true);
    m_logind->addSession(QStringLiteral("g1"));
    // The watch's look waits on logind from here on; a caller comes meanwhile.
    ASSERT_TRUE(eventsUntil([&] { return m_logind->heldSessionLists() == 1; })) << "the watch looks";
    QDBusMessage call = QDBusMessage::createMethodCall(QString(ss::kBusName), QString(ss::kObjectPath),
                                                       QString(ss::kInterface), QStringLiteral("ReadTable"));
    call << QStringLiteral("schedule");
    constexpr int kCallerPatience_ms = 5000;
    const QDBusPendingCall read = m_service->connection().asyncCall(call, kCallerPatience_ms);
    ASSERT_TRUE(eventsUntil([&] { return read.isFinished(); }));
    EXPECT_FALSE(read.isError()) << read.error().name().toStdString();
    EXPECT_EQ(m_logind->heldSessionLists(), 1) << "the watch's look was under way meanwhile";

    m_logind->holdSessionLists(false);
    daemon.stop();
}

}  // namespace
}  // namespace hosttest
