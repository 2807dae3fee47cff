// lullmeter-makedb OUTPUT_PATH [PROGRAM_FOLDER]
// Writes the settings database that the installation delivers. The factory default administrator
// password comes from PROGRAM_FOLDER/install.ini when given, else its default.

#include "store/DeliveredDatabase.h"
#include "store/InstallSettings.h"
#include "store/PasswordForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: lullmeter-makedb OUTPUT_PATH [PROGRAM_FOLDER]\n";
        return 2;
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
    if (!store::createDeliveredDatabase(output, hash, &error)) {
        err << "lullmeter-makedb: " << output << ": " << error << "\n";
        return 1;
    }
    return 0;
}
