// What one instance of the programs does with the files and programs of drive C:, run by the host
// tests as a process of another user. Each command prints its outcome on standard output, one line
// per item:
//   start PROGRAM_FOLDER DRIVE_C COMMAND_LINE...  "started CODE", or "refused" (console lines: "console:" first)
//   copy RAW COPY                                  "made", "failed: WHY" or "given up"
//   append FILE TEXT                               "appended" or "refused: WHY"
//   stamp BUS_ADDRESS [COUNT]                      "stamped" or "refused" for each of COUNT calls
//                                                  made one after another (1), then with a COUNT
//                                                  "longest MS": the longest wait for an answer
//   flood BUS_ADDRESS CONNECTIONS CALLS MS         keeps CALLS stamp calls in flight on each of
//                                                  CONNECTIONS connections for MS ms, then
//                                                  "answered N", "refused N", "busy N", "other N"
//   take BUS_ADDRESS DRIVE_C                       the names of the reports taken over, then "taken"
#include "maintenance/ReportCopy.h"
#include "platform/OwnFiles.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxProcesses.h"
#include "platform/linux/LinuxSettingsService.h"
#include "platform/linux/SystemService.h"
#include "platform/linux/UserDrive.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

void say(const QString& line) {
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

int start(const QStringList& args) {
    if (args.size() < 2) return 2;
    linuxbackend::LinuxFiles files(args[0], args[1]);
    linuxbackend::LinuxProcesses processes(files);
    for (const QString& line : args.mid(2)) {
        const QString console = QStringLiteral("console:");
        if (line.startsWith(console)) {
            auto run = processes.startConsole(line.mid(console.size()));
            if (!run) {
                say(QStringLiteral("refused"));
                continue;
            }
            while (run->read(256)) {
            }
            say(QStringLiteral("started"));
            continue;
        }
        const qint64 pid = processes.start(line, 0);
        if (pid == 0) {
            say(QStringLiteral("refused"));
            continue;
        }
        QEventLoop wait;
        processes.notifyEnded(pid, [&wait] { wait.quit(); });
        wait.exec();
        say(QStringLiteral("started %1").arg(processes.exitCode(pid).value_or(-1)));
    }
    return 0;
}

int copy(const QStringList& args) {
    if (args.size() != 2) return 2;
    const auto result = maintenance::copyReport(args[0], args[1], [] { return true; });
    switch (result.outcome) {
        case maintenance::ReportCopyResult::Made:
            say(QStringLiteral("made"));
            break;
        case maintenance::ReportCopyResult::Failed:
            say(QStringLiteral("failed: ") + result.failure);
            break;
        case maintenance::ReportCopyResult::GivenUp:
            say(QStringLiteral("given up"));
            break;
    }
    return 0;
}

int append(const QStringList& args) {
    if (args.size() != 2) return 2;
    QFile file;
    QString why;
    if (!platform::openOwnFileToAppend(file, args[0], &why)) {
        say(QStringLiteral("refused: ") + why);
        return 0;
    }
    file.write(args[1].toUtf8());
    say(QStringLiteral("appended"));
    return 0;
}

QDBusConnection busAt(const QString& address) { return QDBusConnection::connectToBus(address, QStringLiteral("probe")); }

int stamp(const QStringList& args) {
    if (args.size() != 1 && args.size() != 2) return 2;
    linuxbackend::LinuxSettingsService service(busAt(args[0]));
    const int count = args.size() == 2 ? args[1].toInt() : 1;
    qint64 longest_ms = 0;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer waited;
        waited.start();
        say(service.stampMaintenance() ? QStringLiteral("stamped") : QStringLiteral("refused"));
        longest_ms = std::max(longest_ms, waited.elapsed());
    }
    if (args.size() == 2) say(QStringLiteral("longest %1").arg(longest_ms));
    return 0;
}

int flood(const QStringList& args) {
    if (args.size() != 4) return 2;
    const int connections = args[1].toInt();
    const int callsEach = args[2].toInt();
    const qint64 duration_ms = args[3].toLongLong();
    std::map<QString, int> answers;
    int inFlight = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    std::function<void(const QDBusConnection&)> send = [&](const QDBusConnection& bus) {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QString(linuxbackend::systemservice::kBusName), QString(linuxbackend::systemservice::kObjectPath),
            QString(linuxbackend::systemservice::kInterface), QStringLiteral("StampMaintenance"));
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 60000));
        ++inFlight;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&, watcher, bus] {
            watcher->deleteLater();
            --inFlight;
            const QString error = watcher->error().name();
            ++answers[error.isEmpty() ? QStringLiteral("answered")
                      : error == QLatin1String(linuxbackend::systemservice::kErrorNotAuthorized)
                          ? QStringLiteral("refused")
                      : error == QLatin1String(linuxbackend::systemservice::kErrorBusy) ? QStringLiteral("busy")
                                                                                        : QStringLiteral("other")];
            if (elapsed.elapsed() < duration_ms)
                send(bus);
            else if (inFlight == 0)
                loop.quit();
        });
    };
    for (int c = 0; c < connections; ++c) {
        const QDBusConnection bus = QDBusConnection::connectToBus(args[0], QStringLiteral("flood-%1").arg(c));
        if (!bus.isConnected()) return 3;
        for (int i = 0; i < callsEach; ++i) send(bus);
    }
    loop.exec();
    for (const char* kind : {"answered", "refused", "busy", "other"})
        say(QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(answers[QLatin1String(kind)]));
    return 0;
}

int take(const QStringList& args) {
    if (args.size() != 2) return 2;
    linuxbackend::LinuxSettingsService service(busAt(args[0]));
    const auto reports = service.takeSweepReports();
    for (const auto& report : reports) say(report.first);
    linuxbackend::receiveSweepReports(reports, args[1]);
    say(QStringLiteral("taken"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    if (args.isEmpty()) return 2;
    const QString command = args.takeFirst();
    if (command == u"start") return start(args);
    if (command == u"copy") return copy(args);
    if (command == u"append") return append(args);
    if (command == u"stamp") return stamp(args);
    if (command == u"flood") return flood(args);
    if (command == u"take") return take(args);
    return 2;
}
