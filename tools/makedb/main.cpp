// lullmeter-makedb [--demo-period START FINISH] OUTPUT_PATH [PROGRAM_FOLDER]
// Writes the settings database that the installation delivers. The factory default administrator
// password comes from PROGRAM_FOLDER/install.ini when given, else its default. --demo-period gives
// every day that start and finish instead of the factory ones (the demo's period begins a minute
// from now).

#include "store/DeliveredDatabase.h"
#include "store/InstallSettings.h"
#include "store/PasswordForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace {

const char kUsage[] = "usage: lullmeter-makedb [--demo-period START FINISH] OUTPUT_PATH [PROGRAM_FOLDER]\n";
constexpr int kRefusedStatus = 2;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.contains(QStringLiteral("--help"))) {
        QTextStream(stdout) << kUsage;
        return 0;
    }
    store::WeeklySchedule week = store::WeeklySchedule::factory();
    if (args.size() >= 5 && args.at(1) == QStringLiteral("--demo-period")) {
        for (store::DaySchedule& day : week) {
            day.Start = args.at(2);
            day.Finish = args.at(3);
        }
        args.remove(1, 3);
    }
    // An option it does not know is taken for neither the output file's name nor the program folder.
    const bool unknownOption =
        std::any_of(args.cbegin() + 1, args.cend(), [](const QString& a) { return a.startsWith(QLatin1Char('-')); });
    if (args.size() < 2 || args.size() > 3 || unknownOption) {
        err << kUsage;
        return kRefusedStatus;
    }
    const QString output = args.at(1);
    const store::InstallSettings install =
        args.size() == 3 ? store::InstallSettings::fromFile(QDir(args.at(2)).filePath(QStringLiteral("install.ini")))
                         : store::InstallSettings();
    const QString hash = store::makePasswordHash(install.factoryAdminPassword());
    if (hash.isEmpty()) {
        err << "lullmeter-makedb: cannot hash the factory password\n";
        return 1;
    }
    QDir().mkpath(QFileInfo(output).absolutePath());
    QString error;
    if (!store::createDeliveredDatabase(output, hash, &error, week)) {
        err << "lullmeter-makedb: " << output << ": " << error << "\n";
        return 1;
    }
    return 0;
}
