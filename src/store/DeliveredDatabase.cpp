/*
 * Builds the settings database a new installation starts from. deliveredTables describes each
 * table as its non-key columns plus the one row to insert. fill creates and fills those tables
 * inside one transaction. createDeliveredDatabase replaces any existing file, opens its own SQLite
 * connection, runs fill, and deletes the file again when anything failed.
 */
#include "store/DeliveredDatabase.h"

#include "store/OptionColumns.h"
#include "store/ScheduleColumns.h"
#include "store/Schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

namespace store {

namespace {

using namespace schema;

const QString kFactoryAccountName = QStringLiteral("ADMIN");
const QString kFactoryEula = QStringLiteral("0");

struct Column {
    QString name;
    QString type;
};

// One table to create: row holds exactly one value per entry of columns, in the same order.
struct Table {
    QString name;
    std::vector<Column> columns;  // after the key column, in ordinal order
    QVariantList row;
};

// Each loop pushes a column and its value together, so every bound value lands in its own column.
// Example: the schedule gets one TEXT column per kScheduleColumns entry, with the day's text read
// through the member pointer, then the INTEGER weekend column holding 0.
std::vector<Table> deliveredTables(const QString& factoryPasswordHash, const WeeklySchedule& week) {
    const QString text = QStringLiteral("TEXT");
    const QString integer = QStringLiteral("INTEGER");
    std::vector<Table> tables;

    tables.push_back(
        {kUserdata,
         {{kAccountNameColumn, text},
          {kPasswordColumn, text},
          {kFullNameColumn, text},
          {kEmailColumn, text},
          {kEulaColumn, text}},
         {kFactoryAccountName, factoryPasswordHash, QStringLiteral(""), QStringLiteral(""), kFactoryEula}});

    Table schedule{kSchedule, {}, {}};
    for (const ScheduleColumn& column : kScheduleColumns) {
        schedule.columns.push_back({column.column, text});
        schedule.row << week.day(column.day).*column.text;
    }
    schedule.columns.push_back({kWeekendColumn, integer});
    schedule.row << 0;
    tables.push_back(schedule);

    // winmain's first column after the key is the scheduler switch, followed by one INTEGER column
    // per option in ordinal order, all 0.
    Table winmain{kWinmain, {{kEnergyScheduleColumn, integer}}, {QVariant(0)}};
    for (const OptionColumn& option : kOptionColumns) {
        winmain.columns.push_back({QLatin1String(option.column), integer});
        winmain.row << 0;
    }
    tables.push_back(winmain);

    for (const auto& [name, days] : {std::pair{kAvScan, &kAvScanColumns}, std::pair{kDefScan, &kDefScanColumns}}) {
        Table plan{name, {}, {}};
        for (const auto& day : *days) {
            plan.columns.push_back({day, integer});
            plan.row << 0;
        }
        tables.push_back(plan);
    }
    return tables;
}

bool fill(QSqlDatabase& db, const std::vector<Table>& tables, QString* error) {
    QSqlQuery query(db);
    const auto fail = [&](const QSqlError& sqlError) {
        if (error) *error = sqlError.text();
        return false;
    };
    // One transaction covers every table, so a failure part-way leaves nothing committed, and the
    // caller then deletes the file as well.
    if (!db.transaction()) return fail(db.lastError());
    for (const Table& table : tables) {
        // Each table gets an integer primary key ahead of its columns; the INSERT leaves it out,
        // so SQLite assigns it.
        QStringList definitions{kKeyColumn + QStringLiteral(" INTEGER PRIMARY KEY")};
        QStringList names;
        QStringList marks;
        for (const Column& column : table.columns) {
            definitions << column.name + QLatin1Char(' ') + column.type;
            names << column.name;
            marks << QStringLiteral("?");
        }
        if (!query.exec(QStringLiteral("CREATE TABLE ") + table.name + QStringLiteral(" (") +
                        definitions.join(QStringLiteral(", ")) + QStringLiteral(")"))) {
            return fail(query.lastError());
        }
        if (!query.prepare(QStringLiteral("INSERT INTO ") + table.name + QStringLiteral(" (") +
                           names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           marks.join(QStringLiteral(", ")) + QStringLiteral(")"))) {
            return fail(query.lastError());
        }
        for (const QVariant& value : table.row) query.addBindValue(value);
        if (!query.exec()) return fail(query.lastError());
    }
    if (!db.commit()) return fail(db.lastError());
    return true;
}

}  // namespace

bool createDeliveredDatabase(const QString& hostPath, const QString& factoryPasswordHash, QString* error,
                             const WeeklySchedule& week) {
    if (QFile::exists(hostPath) && !QFile::remove(hostPath)) {
        if (error) *error = QStringLiteral("cannot replace ") + hostPath;
        return false;
    }
    // A fresh unique connection name keeps this connection apart from any other connection the
    // process holds.
    const QString connection = QStringLiteral("lullmeter-makedb-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(hostPath);
        if (!db.open()) {
            if (error) *error = db.lastError().text();
        } else {
            ok = fill(db, deliveredTables(factoryPasswordHash, week), error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // The incomplete file is removed, so a later open finds no half-built database.
    if (!ok) QFile::remove(hostPath);
    return ok;
}

}  // namespace store
