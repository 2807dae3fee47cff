// The privileged part runs the program itself while no user is logged on at a desktop: from the
// start with nobody there, stopped through its stop path when a user logs on, run again when the
// last user has gone, and started again when it ends by itself.

#include "EventsUntil.h"
#include "FakeLogind.h"
#include "PrivateBus.h"
#include "daemon/Daemon.h"
#include "daemon/HeadlessInstance.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <csignal>

namespace hosttest {
namespace {

// A stand-in for the program: it notes each start with what it was given, and its stop; told
// to, it fails once at its start. Its children are short, so that none outlives it for long.
const char kStandIn[] = R"(#!/bin/sh
notes="$(dirname "$0")/notes"
if [ -e "$(dirname "$0")/fail-once" ]; then rm "$(dirname "$0")/fail-once"; echo "$$ failed" >> "$notes"; exit 3; fi
trap 'echo "$$ stopped" >> "$notes"; exit 0' TERM
echo "$$ started ${QT_QPA_PLATFORM:-} ${DISPLAY:-no-display} ${DBUS_SESSION_BUS_ADDRESS:-} ${XDG_SESSION_ID:-no-session} $#" >> "$notes"
while :; do sleep 0.1; done
)";

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_logind = startFakeLogind(m_log, m_service);
        ASSERT_NE(m_logind, nullptr);
        ASSERT_TRUE(writeProgram(kStandIn));
        qputenv("XDG_SESSION_ID", "inherited");
        qputenv("DISPLAY", ":inherited");
    }

    void TearDown() override {
        qunsetenv("XDG_SESSION_ID");
        qunsetenv("DISPLAY");
    }

    // The program the headless instance starts, as a shell script.
    bool writeProgram(const char* script) {
        QFile program(m_folder.filePath(QStringLiteral("lullmeter")));
        if (!program.open(QIODevice::WriteOnly)) return false;
        program.write(script);
        program.close();
        return program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    }

    QStringList notes() const {
        QFile file(m_folder.filePath(QStringLiteral("notes")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    qsizetype starts() const { return notes().filter(QStringLiteral(" started ")).size(); }

    CallLog m_log;
    std::unique_ptr<FakeService> m_service;
    FakeLogind* m_logind = nullptr;
    QTemporaryDir m_folder;
    QTemporaryDir m_state;
};

TEST_F(HeadlessTest, RunsWhileNobodyIsAtADesktopAndStopsWhenSomebodyIs) {
    m_logind->addSession(QStringLiteral("g1"), [] {
        SessionSpec greeter;
        greeter.user = QStringLiteral("gdm");
        greeter.sessionClass = QStringLiteral("greeter");
        return greeter;
    }());
    lmdaemon::DaemonOptions options;
    options.programFolder = m_folder.path();
    options.stateFolder = m_state.path();
    options.systemBus = backendConnection();
    lmdaemon::Daemon daemon(options);
    QString why;
    ASSERT_TRUE(daemon.start(&why)) << why.toStdString();

    ASSERT_TRUE(eventsUntil([&] { return starts() == 1; })) << notes().join(u'\n').toStdString();
    const QStringList first = notes().constFirst().split(u' ');
    EXPECT_EQ(first.mid(1),
              (QStringList{QStringLiteral("started"), QStringLiteral("offscreen"), QStringLiteral("no-display"),
                           QStringLiteral("disabled:"), QStringLiteral("no-session"), QStringLiteral("0")}));

    // A user logs on during its countdown: it is asked to stop and ends.
    m_logind->addSession(QStringLiteral("c2"));
    ASSERT_TRUE(eventsUntil([&] { return notes().contains(first.constFirst() + QStringLiteral(" stopped")); }))
        << notes().join(u'\n').toStdString();
    // A second user comes and the first goes: still somebody there.
    m_logind->addSession(QStringLiteral("c3"), [] {
        SessionSpec wayland;
        wayland.type = QStringLiteral("wayland");
        wayland.user = QStringLiteral("bob");
        return wayland;
    }());
    m_logind->removeSession(QStringLiteral("c2"));
    // The last one leaves: it runs again.
    m_logind->removeSession(QStringLiteral("c3"));
    ASSERT_TRUE(eventsUntil([&] { return starts() == 2; })) << notes().join(u'\n').toStdString();
    EXPECT_EQ(notes().size(), 3) << "no start while a user was there: " << notes().join(u'\n').toStdString();

    daemon.stop();
    EXPECT_EQ(notes().filter(QStringLiteral(" stopped")).size(), 2) << "the service's end stops it too";
}

TEST_F(HeadlessTest, AProgramThatEndsByItselfStartsAgainAfterTheDelay) {
    QFile(m_folder.filePath(QStringLiteral("fail-once"))).open(QIODevice::WriteOnly);
    lmdaemon::HeadlessInstance headless(m_folder.path());
    headless.setRestartDelay(std::chrono::milliseconds(200));
    QSignalSpy started(&headless, &lmdaemon::HeadlessInstance::started);
    QSignalSpy ended(&headless, &lmdaemon::HeadlessInstance::ended);
    headless.start();
    ASSERT_TRUE(eventsUntil([&] { return !ended.isEmpty(); })) << "the first start fails";
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    ASSERT_TRUE(eventsUntil([&] { return started.size() == 2; }));
    EXPECT_GE(sinceEnd.elapsed(), 150) << "not at once";
    ASSERT_TRUE(eventsUntil([&] { return starts() == 1; })) << notes().join(u'\n').toStdString();
    headless.start();
    EXPECT_EQ(started.size(), 2) << "one instance at a time";
    headless.stop();
    EXPECT_FALSE(headless.running());
    EXPECT_EQ(notes().filter(QStringLiteral(" failed")).size(), 1);
}

TEST_F(HeadlessTest, AProgramThatIgnoresTheStopIsKilledAfterTheWait) {
    ASSERT_TRUE(writeProgram("#!/bin/sh\ntrap '' TERM\necho ready > \"$(dirname \"$0\")/notes\"\nwhile :; do sleep 1; done\n"));
    lmdaemon::HeadlessInstance headless(m_folder.path());
    headless.setStopWait(std::chrono::milliseconds(100));
    headless.start();
    ASSERT_TRUE(eventsUntil([&] { return !notes().isEmpty(); })) << "the trap is set";
    headless.stop();
    EXPECT_FALSE(headless.running());
}

// lullmeterd blocks its stop signals to take them from a descriptor: the program it runs must not
// inherit them blocked, or one that fails before it unblocks them is stopped only by the kill. What
// it and the scanners it starts write is root's alone, whatever the service's own umask.
TEST_F(HeadlessTest, TheProgramStartsWithNoSignalBlockedAndMakesFilesOnlyRootCanRead) {
    ASSERT_TRUE(writeProgram("#!/bin/sh\nexec sleep 600\n"));
    lmdaemon::HeadlessInstance headless(m_folder.path());
    headless.setStopWait(std::chrono::milliseconds(100));
    sigset_t stopSignals, before;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &before);
    headless.start();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(headless.running());
    // The shell sets a mask of its own while it runs; the program it becomes has the one it was given.
    const QString proc = QStringLiteral("/proc/%1/").arg(headless.processId());
    const auto file = [&](const QString& name) {
        QFile f(proc + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    ASSERT_TRUE(eventsUntil([&] { return file(QStringLiteral("comm")).trimmed() == u"sleep"; }));
    const QStringList blocked = file(QStringLiteral("status")).split(u'\n').filter(QStringLiteral("SigBlk:"));
    ASSERT_EQ(blocked.size(), 1);
    EXPECT_EQ(blocked.constFirst().section(u'\t', 1).toULongLong(nullptr, 16), 0u)
        << blocked.constFirst().toStdString();
    const QStringList umask = file(QStringLiteral("status")).split(u'\n').filter(QStringLiteral("Umask:"));
    ASSERT_EQ(umask.size(), 1);
    EXPECT_EQ(umask.constFirst().section(u'\t', 1), QStringLiteral("0077"));
    headless.stop();
}

}  // namespace
}  // namespace hosttest
