// What one instance of the programs does with the files and programs of drive C:, run by the host
// tests as a process of another user. Each command prints its outcome on standard output, one line
// per item:
//   start PROGRAM_FOLDER DRIVE_C COMMAND_LINE...  "started CODE", or "refused" (console lines: "console:" first)
//   copy RAW COPY                                  "made", "failed: WHY" or "given up"
//   append FILE TEXT                               "appended" or "refused: WHY"
//   stamp BUS_ADDRESS                              "stamped" or "refused"
//   take BUS_ADDRESS DRIVE_C                       the names of the reports taken over, then "taken"
#include "maintenance/ReportCopy.h"
#include "platform/OwnFiles.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxProcesses.h"
#include "platform/linux/LinuxSettingsService.h"
#include "platform/linux/UserDrive.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QTextStream>
#include <cstdio>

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
    if (args.size() != 1) return 2;
    linuxbackend::LinuxSettingsService service(busAt(args[0]));
    say(service.stampMaintenance() ? QStringLiteral("stamped") : QStringLiteral("refused"));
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
    if (command == u"take") return take(args);
    return 2;
}
