/*
 * Opens the scenario's settings database on a Qt SQLite connection of its own and carries out the
 * row writes, reads and write locks that scenario statements ask for. Row-based calls first go
 * through rowId, which turns a 1-based row number into a SQLite rowid in rowid order and may
 * append a copy of row 1. All statements with values run through exec, which prepares, binds in
 * order and runs. Each failing step reports to Executor::fail with what was expected and what was
 * seen.
 */
#include "ScenarioDatabase.h"

#include "Executor.h"

#include "store/ScheduleColumns.h"
#include "store/Schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace scenario {

namespace {

// Quotes a table or column name for SQL by doubling each double quote and wrapping the name in
// double quotes, e.g. my"col becomes "my""col".
QString identifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

ScenarioDatabase::ScenarioDatabase(Executor& executor)
    : m_executor(executor), m_connection(QStringLiteral("lullmeter-scenario-db")) {
    const QString path = executor.databasePath();
    // Checked before opening, since SQLite would otherwise create an empty database at a missing
    // path.
    if (!QFile::exists(path)) executor.fail(QStringLiteral("the database file"), QStringLiteral("it is missing"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        const QString error = db.lastError().text();
        // The local handle is dropped before removeDatabase, because Qt warns and keeps a
        // connection while a QSqlDatabase copy of it is still alive.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        executor.fail(QStringLiteral("the database opens"), error);
    }
}

ScenarioDatabase::~ScenarioDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    // Runs after the inner scope has destroyed its handle, for the same reason as in the
    // constructor; false keeps database() from reopening the connection.
    QSqlDatabase::removeDatabase(m_connection);
}

// Values bind to the ? placeholders by position, in list order; a prepare or run error reaches the
// executor with SQLite's error text as what was seen.
void ScenarioDatabase::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(sql))
        m_executor.fail(QStringLiteral("a database statement that runs"), query.lastError().text());
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec()) m_executor.fail(QStringLiteral("a database statement that runs"), query.lastError().text());
}

// Rows count from 1 in ascending rowid order, e.g. with rowids 3, 7, 9 row 2 gives 7. Only with
// mayAdd does row count + 1 (here 4) append a row and return its rowid; any other out-of-range
// number fails with the table's row count.
qint64 ScenarioDatabase::rowId(const QString& table, int row, bool mayAdd) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(identifier(table))))
        m_executor.fail(QStringLiteral("a table named %1").arg(table), query.lastError().text());
    QList<qint64> rowIds;
    while (query.next()) rowIds << query.value(0).toLongLong();
    if (row >= 1 && row <= rowIds.size()) return rowIds[row - 1];
    if (!mayAdd || row != rowIds.size() + 1)
        m_executor.fail(QStringLiteral("row %1 of %2").arg(row).arg(table),
                        QStringLiteral("the table has %1 rows").arg(rowIds.size()));

    // A new row is a copy of row 1 under a new key, so that every column has a sensible value.
    const QSqlRecord record = db.record(table);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(store::schema::kKeyColumn, Qt::CaseInsensitive) != 0)
            columns << identifier(record.fieldName(i));
    const bool hasKey = record.indexOf(store::schema::kKeyColumn) >= 0;
    const QString key = identifier(store::schema::kKeyColumn);
    // The new key is one above the table's largest key, or 1 in an empty table, computed by SQLite
    // inside the INSERT itself.
    const QString newKey = QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)").arg(key, identifier(table));
    // An empty table has no row 1 to copy, so the new row gets only the key, or all column
    // defaults when the table has no key column.
    if (rowIds.isEmpty()) {
        exec(hasKey ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(identifier(table), key, newKey)
                    : QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(identifier(table)));
    } else {
        const QString list = columns.join(QLatin1String(", "));
        // Copies every non-key column of row 1; e.g. with key id and columns a, b it runs INSERT
        // INTO t (id, a, b) SELECT new key, a, b FROM t WHERE rowid = first rowid.
        exec(QStringLiteral("INSERT INTO %1 (%2%3) SELECT %4%5 FROM %1 WHERE rowid = %6")
                 .arg(identifier(table), hasKey ? key + QStringLiteral(", ") : QString(), list,
                      hasKey ? newKey + QStringLiteral(", ") : QString(), list)
                 .arg(rowIds.front()));
    }
    // last_insert_rowid gives the rowid this connection inserted last, which is the row just
    // added.
    QSqlQuery last(db);
    last.exec(QStringLiteral("SELECT last_insert_rowid()"));
    last.next();
    return last.value(0).toLongLong();
}

void ScenarioDatabase::set(const QString& table, const QString& column, const DbValue& value, int row) {
    const qint64 id = rowId(table, row, true);
    exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(identifier(table), identifier(column)),
         {value.toVariant(), id});
}

void ScenarioDatabase::setDays(const QString& table, const QString& start, const QString& finish,
                               const QString& security, int row) {
    const qint64 id = rowId(table, row, true);
    QStringList assignments;
    QVariantList values;
    const store::DaySchedule day{start, finish, security};
    // Each schedule column gets the DaySchedule field its text member points at, so every day
    // receives the same start, finish and security; the rowid is appended last to match the final
    // ?.
    for (const store::ScheduleColumn& column : store::kScheduleColumns) {
        assignments << identifier(column.column) + QStringLiteral(" = ?");
        values << day.*column.text;
    }
    values << id;
    exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
             .arg(identifier(table), assignments.join(QLatin1String(", "))),
         values);
}

void ScenarioDatabase::empty(const QString& table) { exec(QStringLiteral("DELETE FROM %1").arg(identifier(table))); }

void ScenarioDatabase::refuseWrites() {
    QStringList tables;
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // Lists all tables before any trigger exists; the inner scope ends this query before the
        // CREATE TRIGGER statements run.
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            m_executor.fail(QStringLiteral("the database's tables listed"), query.lastError().text());
        while (query.next()) tables << query.value(0).toString();
    }
    for (const QString& table : tables) {
        for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
            // Three BEFORE triggers per table, named read_only_TABLE_INSERT and so on, abort with
            // the same message SQLite gives for a read-only file; IF NOT EXISTS lets a second call
            // pass.
            exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE %2 ON %3 BEGIN "
                                "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")
                     .arg(identifier(QStringLiteral("read_only_%1_%2").arg(table, QLatin1String(change))),
                          QLatin1String(change), identifier(table)));
        }
    }
    const QString path = m_executor.databasePath();
    // Leaves only read permission for owner, group and others, removing every write bit from the
    // file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

QVariant ScenarioDatabase::read(const QString& table, const QString& column, int row) {
    // mayAdd is false, so reading a row beyond the table fails instead of adding one.
    const qint64 id = rowId(table, row, false);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = %3").arg(identifier(column), identifier(table)).arg(id)) ||
        !query.next())
        m_executor.fail(QStringLiteral("a column %1 in %2").arg(column, table), query.lastError().text());
    return query.value(0);
}

// A file that is already absent counts as removed; only a failed deletion of an existing file
// fails.
void ScenarioDatabase::remove(Executor& executor) {
    const QString path = executor.databasePath();
    if (QFile::exists(path) && !QFile::remove(path))
        executor.fail(QStringLiteral("the database file removed"), QStringLiteral("it could not be removed"));
}

}  // namespace scenario
