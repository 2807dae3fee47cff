// Probe (not a test) of the console's login at the privileged part under a flood of wrong passwords
// from another local user. Run as root: the service runs in this process on a private bus of its
// own that every user may use; the flood comes from a child process of this program running as
// nobody, the administrator's logins from a child running as root. Prints how many guesses the
// flooding user has answered in each ten seconds, and each of the administrator's logins.
//   bench_login_flood [--seconds 60] [--connections 8] [--admin-after 5] [--admin-tries 20]

#include "BenchOptions.h"
#include "daemon/ServiceObject.h"
#include "platform/linux/SystemService.h"
#include "store/DeliveredDatabase.h"
#include "store/PasswordForm.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

namespace ss = linuxbackend::systemservice;

// Only this password is turned into the hash of the state database below, so the administrator's
// logins carry the right password and the flood's "GUESS" does not.
const QString kPassword = QStringLiteral("QUOBIX");
constexpr uid_t kNobody = 65534;
// Ten minutes, so that a login held up by the flood is measured as slow instead of turning into a
// timeout error within the measured seconds.
constexpr int kCallTimeout_ms = 600000;
// A reply that arrives 23,500 ms after the start lands in window 23500 / 10000 = 2 and is printed
// as the line for 20 s to 30 s.
constexpr qint64 kWindow_ms = 10000;
constexpr int kDefaultFlood_s = 60;
constexpr int kDefaultConnections = 8;
constexpr int kDefaultAdminAfter_s = 5;
constexpr int kDefaultAdminTries = 20;

// A bus every local user may connect to, as the system bus is.
const char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
)";

QDBusMessage logInCall(const QString& password) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString(ss::kBusName), QString(ss::kObjectPath),
                                                       QString(ss::kInterface), QStringLiteral("LogIn"));
    call << password;
    return call;
}

// The flooding user: each connection asks again as soon as its last try is answered. Prints one
// line per ten seconds: the tries answered "wrong password" (guesses) and "busy".
int flood(const QString& address, int connections, int seconds) {
    // Each connection gets its own name, flood-0 to flood-N, because Qt hands back the already
    // open connection when a name is reused, and the flood would then share one.
    std::vector<QDBusConnection> buses;
    for (int i = 0; i < connections; ++i)
        buses.push_back(QDBusConnection::connectToBus(address, QStringLiteral("flood-%1").arg(i)));
    std::map<qint64, std::pair<int, int>> perWindow;  // window -> guesses, busy
    QElapsedTimer clock;
    clock.start();
    // A std::function, so the reply handler can call ask again; its reference captures stay valid
    // because nothing leaves this function before qApp->exec() returns.
    std::function<void(QDBusConnection&)> ask = [&](QDBusConnection& bus) {
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(logInCall(QStringLiteral("GUESS")), kCallTimeout_ms));
        // The watcher is deleted later rather than inside its own finished signal, and the bus is
        // copied into the handler, made mutable so that ask can take it by reference.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&, watcher, bus]() mutable {
            watcher->deleteLater();
            auto& counts = perWindow[clock.elapsed() / kWindow_ms];
            // Only the busy error is counted apart; a success, any other error or a timeout is
            // counted as an answered guess.
            if (watcher->reply().errorName() == QLatin1String(ss::kErrorBusy))
                ++counts.second;
            else
                ++counts.first;
            // No new try starts once the flood's time is over, but a reply to a try still in
            // flight is counted, possibly in a window after the end.
            if (clock.elapsed() < seconds * 1000) ask(bus);
        });
    };
    for (QDBusConnection& bus : buses) ask(bus);
    // The loop ends one second after the flood so that late replies still land in perWindow.
    QTimer::singleShot(seconds * 1000 + 1000, qApp, &QCoreApplication::quit);
    qApp->exec();
    // Windows that begin at or after the end are dropped: with 60 seconds, windows 0 to 5 are
    // printed and window 6 (60 s to 70 s) is not.
    for (const auto& [window, counts] : perWindow)
        if (window * kWindow_ms < seconds * 1000)
            std::printf("flood %3llds-%3llds: %4d guesses answered (%.1f/s), %5d busy\n",
                        static_cast<long long>(window * kWindow_ms / 1000),
                        static_cast<long long>((window + 1) * kWindow_ms / 1000), counts.first,
                        counts.first * 1000.0 / kWindow_ms, counts.second);
    return 0;
}

// The administrator: logs in with the right password, one try after the other, and out again.
int administrator(const QString& address, int tries) {
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("administrator"));
    std::vector<double> times;
    int busy = 0, refused = 0;
    for (int i = 0; i < tries; ++i) {
        QElapsedTimer clock;
        clock.start();
        // A blocking call, so the administrator's tries go strictly one after the other, each
        // timed from sending to reply.
        const QDBusMessage reply = bus.call(logInCall(kPassword), QDBus::Block, kCallTimeout_ms);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (reply.type() == QDBusMessage::ReplyMessage) {
            times.push_back(ms);
            QDBusMessage out = QDBusMessage::createMethodCall(QString(ss::kBusName), QString(ss::kObjectPath),
                                                              QString(ss::kInterface), QStringLiteral("LogOut"));
            // The first value the login answered is handed back to LogOut.
            out << reply.arguments().value(0).toString();
            bus.call(out);
        } else if (reply.errorName() == QLatin1String(ss::kErrorBusy)) {
            ++busy;
        } else {
            ++refused;
            std::printf("administrator: %s\n", qUtf8Printable(reply.errorName()));
        }
    }
    // Sorted so that times[size / 2] is the median: with 5 times that is times[2], with 4 it is
    // the upper of the two middle ones.
    std::sort(times.begin(), times.end());
    std::printf("administrator: %d tries, %zu logged in, %d busy, %d refused", tries, times.size(), busy, refused);
    if (!times.empty())
        std::printf("; login time min %.0f ms, median %.0f ms, max %.0f ms", times.front(), times[times.size() / 2],
                    times.back());
    std::printf("\n");
    return 0;
}

// This program again, as another user.
pid_t runAs(uid_t uid, const QStringList& arguments) {
    // Flushed before fork, or text still in the buffer would be printed by both processes.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child != 0) return child;
    // The group is changed first, because once the user is no longer root, setgid is refused; the
    // exit statuses 2 and 3 tell the two failures apart.
    if (setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
    std::vector<QByteArray> texts{QByteArray("bench_login_flood")};
    for (const QString& a : arguments) texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    // Runs this same program again, where main sends the hidden first argument to flood or
    // administrator.
    execv("/proc/self/exe", argv.data());
    _exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The child roles are picked out before bench::Options, which would refuse these flags as
    // unknown options.
    if (arguments.value(1) == u"--flood-as-child")
        return flood(arguments.value(2), arguments.value(3).toInt(), arguments.value(4).toInt());
    if (arguments.value(1) == u"--admin-as-child") return administrator(arguments.value(2), arguments.value(3).toInt());
    const bench::Options commandLine(
        argc, argv, "usage: bench_login_flood [--seconds 60] [--connections 8] [--admin-after 5] [--admin-tries 20]",
        {{"--seconds", bench::OptionValue::Count},
         {"--connections", bench::OptionValue::Count},
         {"--admin-after", bench::OptionValue::Count},
         {"--admin-tries", bench::OptionValue::Count}});
    // Checked after the options, so --help and a refused command line work without root.
    if (geteuid() != 0) {
        std::fprintf(stderr, "run as root: the flood comes from another user\n");
        return 1;
    }
    const int seconds = commandLine.count("--seconds", kDefaultFlood_s);
    const int connections = commandLine.count("--connections", kDefaultConnections);
    const int adminAfter = commandLine.count("--admin-after", kDefaultAdminAfter_s);
    const int adminTries = commandLine.count("--admin-tries", kDefaultAdminTries);

    // The folder and everything in it, bus configuration and state, go away when main returns.
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)) return 1;
    config.write(kBusConfig);
    config.close();
    QProcess busDaemon;
    // With --print-address=1 the daemon writes its address on standard output, and the first line
    // read below is that address.
    busDaemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                    QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!busDaemon.waitForReadyRead(10000)) return 1;
    const QString address = QString::fromLocal8Bit(busDaemon.readLine()).trimmed();

    const QString state = folder.filePath(QStringLiteral("state"));
    QDir().mkpath(state);
    QString error;
    if (!store::createDeliveredDatabase(state + QStringLiteral("/data.mde"), store::makePasswordHash(kPassword),
                                        &error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("service"));
    lmdaemon::ServiceObject object(bus, folder.path(), state);
    // The object is exported before the well-known name is taken, so a call addressed to that name
    // finds it.
    if (!object.exportOn(&error) || !bus.registerService(QString(ss::kBusName))) {
        std::fprintf(stderr, "the service cannot be offered: %s\n", qUtf8Printable(error));
        return 1;
    }
    std::printf("flooding user: %d connections for %d s; the administrator logs in %d times from %d s on\n",
                connections, seconds, adminTries, adminAfter);
    pid_t flooder = runAs(
        kNobody, {QStringLiteral("--flood-as-child"), address, QString::number(connections), QString::number(seconds)});
    pid_t admin = 0;
    // With the defaults the administrator starts 5 seconds into a 60-second flood, while the
    // service is already under load.
    QTimer::singleShot(adminAfter * 1000, [&] {
        admin = runAs(0, {QStringLiteral("--admin-as-child"), address, QString::number(adminTries)});
    });
    // Serves until both children have ended.
    QTimer reap;
    // One for each child; admin is still 0 until its timer fires, so the reaper skips it until
    // then.
    int running = 2;
    QObject::connect(&reap, &QTimer::timeout, [&] {
        for (pid_t* child : {&flooder, &admin})
            if (*child > 0 && waitpid(*child, nullptr, WNOHANG) == *child) {
                *child = 0;
                if (--running == 0) QCoreApplication::quit();
            }
    });
    reap.start(100);
    application.exec();
    // The name is given up and the service stopped only once both children have been reaped.
    bus.unregisterService(QString(ss::kBusName));
    busDaemon.terminate();
    busDaemon.waitForFinished();
    return 0;
}
