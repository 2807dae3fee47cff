// lullmeter-makedb [--demo-period START FINISH] OUTPUT_PATH [PROGRAM_FOLDER]
// Writes the settings database that the installation delivers. The factory default administrator
// password comes from PROGRAM_FOLDER/install.ini when given, else its default. --demo-period gives
// every day that start and finish instead of the factory ones (the demo's period begins a minute
// from now).

#include "store/DeliveredDatabase.h"
#include "store/InstallSettings.h"
#include "store/PasswordForm.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

namespace {

bool setEveryDay(const QString& path, const QString& start, const QString& finish) {
    bool ok = false;
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("makedb"));
        db.setDatabaseName(path);
        if (db.open()) {
            QStringList sets;
            for (int day = 0; day < 7; ++day) {
                sets << QString(store::schema::kScheduleTextColumns[3 * day]) + QStringLiteral(" = :start");
                sets << QString(store::schema::kScheduleTextColumns[3 * day + 1]) + QStringLiteral(" = :finish");
            }
            QSqlQuery query(db);
            ok = query.prepare(QStringLiteral("UPDATE ") + QString(store::schema::kSchedule) + QStringLiteral(" SET ") +
                               sets.join(QStringLiteral(", ")));
            query.bindValue(QStringLiteral(":start"), start);
            query.bindValue(QStringLiteral(":finish"), finish);
            ok = ok && query.exec();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("makedb"));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QTextStream err(stderr);
    QString start;
    QString finish;
    if (args.size() >= 5 && args.at(1) == QStringLiteral("--demo-period")) {
        start = args.at(2);
        finish = args.at(3);
        args.remove(1, 3);
    }
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: lullmeter-makedb [--demo-period START FINISH] OUTPUT_PATH [PROGRAM_FOLDER]\n";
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
    if (!start.isEmpty() && !setEveryDay(output, start, finish)) {
        err << "lullmeter-makedb: " << output << ": cannot set the start time\n";
        return 1;
    }
    return 0;
}
