// Probe (not a test): how long a caller of the privileged part waits while a user floods logind with
// changes of their own session's idle and locked hints. The service runs in this process on a
// private bus beside the host tests' fake logind with 21 sessions; a caller on a thread of its own
// reads a settings table over and over while the flips are signalled. Prints the caller's longest
// wait, how many times the service listed the sessions, and how long it took to catch up. With
// --active the flips are of the session's activity, which the service looks at.
//   bench_session_flood [--sessions 21] [--flips 3000] [--active]

#include "BenchOptions.h"
#include "FakeLogind.h"
#include "PrivateBus.h"
#include "daemon/Daemon.h"
#include "platform/linux/SystemService.h"
#include "store/DeliveredDatabase.h"
#include "store/PasswordForm.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace ss = linuxbackend::systemservice;

constexpr int kCallerTimeout_ms = 300000;
constexpr int kDefaultSessions = 21;
constexpr int kDefaultFlips = 3000;
const char kStandIn[] = "#!/bin/sh\nexec sleep 3600\n";

using Clock = std::chrono::steady_clock;

// Reads a table over and over on a connection of its own, noting when each read began and ended.
class Caller {
public:
    struct Wait {
        Clock::time_point began;
        Clock::time_point ended;
        bool answered;
    };
    void start() {
        m_thread = std::thread([this] {
            QDBusConnection bus = hosttest::PrivateBus::instance().connect(QStringLiteral("probe-caller"));
            while (!m_stop) {
                QDBusMessage call =
                    QDBusMessage::createMethodCall(QString(ss::kBusName), QString(ss::kObjectPath),
                                                   QString(ss::kInterface), QStringLiteral("ReadTable"));
                call << QStringLiteral("schedule");
                const Clock::time_point began = Clock::now();
                const QDBusMessage reply = bus.call(call, QDBus::Block, kCallerTimeout_ms);
                const Wait wait{began, Clock::now(), reply.type() == QDBusMessage::ReplyMessage};
                std::lock_guard<std::mutex> lock(m_mutex);
                m_waits.push_back(wait);
            }
            QDBusConnection::disconnectFromBus(QStringLiteral("probe-caller"));
        });
    }
    void stop() {
        m_stop = true;
        m_thread.join();
    }
    std::vector<Wait> waits() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_waits;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Wait> m_waits;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class Condition>
void eventsUntil(Condition condition) {
    while (!condition()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options commandLine(
        argc, argv, "usage: bench_session_flood [--sessions 21] [--flips 3000] [--active]",
        {{"--sessions", bench::OptionValue::Count}, {"--flips", bench::OptionValue::Count}, {"--active"}});
    QCoreApplication application(argc, argv);
    const int sessions = commandLine.count("--sessions", kDefaultSessions);
    const int flips = commandLine.count("--flips", kDefaultFlips);
    const bool activity = commandLine.has("--active");
    if (!hosttest::PrivateBus::instance().isRunning()) {
        std::fprintf(stderr, "dbus-daemon could not be started\n");
        return 1;
    }
    QTemporaryDir programs, state;
    QFile program(programs.filePath(QStringLiteral("lullmeter")));
    if (!program.open(QIODevice::WriteOnly)) return 1;
    program.write(kStandIn);
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    QString error;
    if (!store::createDeliveredDatabase(state.filePath(QStringLiteral("data.mde")),
                                        store::makePasswordHash(QStringLiteral("QUOBIX")), &error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }

    hosttest::CallLog log;
    std::unique_ptr<hosttest::FakeService> logindService;
    hosttest::FakeLogind* logind = hosttest::startFakeLogind(log, logindService);
    if (!logind) return 1;
    // The flooding user's own desktop, and everybody else's text consoles and remote shells.
    logind->addSession(QStringLiteral("s0"));
    for (int i = 1; i < sessions; ++i) {
        hosttest::SessionSpec console;
        console.user = QStringLiteral("user%1").arg(i);
        console.type = QStringLiteral("tty");
        console.seat.clear();
        logind->addSession(QStringLiteral("s%1").arg(i), console);
    }

    lmdaemon::DaemonOptions options;
    options.programFolder = programs.path();
    options.stateFolder = state.path();
    options.systemBus = hosttest::backendConnection();
    lmdaemon::Daemon daemon(options);
    if (!daemon.start(&error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }
    const int listsBefore = [&] {
        QElapsedTimer settle;
        settle.start();
        eventsUntil([&] { return settle.elapsed() > 500; });
        return logind->listSessionsCalls();
    }();

    Caller caller;
    caller.start();
    const Clock::time_point floodBegan = Clock::now();
    for (int i = 0; i < flips; ++i) {
        const QString property = activity ? QStringLiteral("Active")
                                 : i % 2  ? QStringLiteral("LockedHint")
                                          : QStringLiteral("IdleHint");
        logind->signalSessionChange(QStringLiteral("s0"), {{property, (i / 2) % 2 == 0}});
    }
    // Queued after the flips on logind's thread: it runs once the last flip has been sent.
    std::atomic<bool> sent{false};
    Clock::time_point lastSent;
    QMetaObject::invokeMethod(
        logind,
        [&] {
            lastSent = Clock::now();
            sent = true;
        },
        Qt::QueuedConnection);
    eventsUntil([&] { return sent.load(); });
    // Caught up once a read begun after the last flip was sent has been answered.
    std::vector<Caller::Wait> waits;
    eventsUntil([&] {
        waits = caller.waits();
        return std::any_of(waits.begin(), waits.end(), [&](const Caller::Wait& w) { return w.began >= lastSent; });
    });
    caller.stop();
    waits = caller.waits();
    Clock::duration longest{}, total{};
    int unanswered = 0;
    Clock::time_point caughtUp = Clock::time_point::max();
    for (const Caller::Wait& w : waits) {
        longest = std::max(longest, w.ended - w.began);
        total += w.ended - w.began;
        if (!w.answered) ++unanswered;
        if (w.began >= lastSent) caughtUp = std::min(caughtUp, w.ended);
    }
    std::printf("sessions %d, flips of %s %d (sent in %.0f ms)\n", sessions, activity ? "activity" : "hints", flips,
                ms(lastSent - floodBegan));
    std::printf("caller: %zu reads, %d unanswered, longest wait %.1f ms, mean %.2f ms\n", waits.size(), unanswered,
                ms(longest), waits.empty() ? 0.0 : ms(total) / double(waits.size()));
    std::printf("service caught up %.0f ms after the first flip; sessions listed %d times during the flood\n",
                ms(caughtUp - floodBegan), logind->listSessionsCalls() - listsBefore);
    daemon.stop();
    return 0;
}
