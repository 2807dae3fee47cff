/*
 * Reads and writes settings tables over a Qt SQL connection, escaping identifiers through the
 * driver. read copies every row into plain variant lists, in rowid order on SQLite. saveFirstRow
 * finds the first row's key with one query, then changes only that row with a single prepared
 * UPDATE. Failures are logged with the table name and the driver's message, never with the values.
 */
#include "store/LocalTables.h"

#include "store/StoreLog.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace store {

namespace {

QString identifier(const QSqlDatabase& db, const QString& name, QSqlDriver::IdentifierType type) {
    return db.driver()->escapeIdentifier(name, type);
}

bool isSqlite(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QSQLITE"); }

// The values of a statement stay out of the log: they may be a password's stored form.
void logFailure(const char* what, const QString& table, const QString& why) {
    qCDebug(lcStore, "cannot %s table %s: %s", what, qUtf8Printable(table), qUtf8Printable(why));
}

const QString kNotOpen = QStringLiteral("the settings database is not open");

}  // namespace

std::optional<std::vector<TableRow>> LocalTables::read(const QSqlDatabase& db, const QString& table) {
    if (!db.isOpen()) {
        logFailure("read", table, kNotOpen);
        return std::nullopt;
    }
    // Ordering by rowid makes the first row read here the same row saveFirstRow updates on SQLite.
    QString sql = QStringLiteral("SELECT * FROM ") + identifier(db, table, QSqlDriver::TableName);
    if (isSqlite(db)) sql += QStringLiteral(" ORDER BY rowid");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        logFailure("read", table, query.lastError().text());
        return std::nullopt;
    }
    std::vector<TableRow> rows;
    while (query.next()) {
        const int columns = query.record().count();
        TableRow row;
        row.reserve(columns);
        for (int ordinal = 0; ordinal < columns; ++ordinal) {
            const QVariant value = query.value(ordinal);
            // A null of any type becomes a plain invalid QVariant, so callers meet only one kind
            // of null.
            row.push_back(value.isNull() ? QVariant() : value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

SaveResult LocalTables::saveFirstRow(const QSqlDatabase& db, const QString& table,
                                     const std::vector<ColumnValue>& values) {
    if (!db.isOpen()) {
        logFailure("save into", table, kNotOpen);
        return SaveResult::Failed;
    }
    const QString tableName = identifier(db, table, QSqlDriver::TableName);
    const bool sqlite = isSqlite(db);

    // The first row is found by its key: SQLite's rowid, elsewhere the key column at ordinal 0.
    QString keyName;
    QVariant keyValue;
    {
        QSqlQuery first(db);
        first.setForwardOnly(true);
        // Other drivers have no rowid, so the first row returned is taken and its ordinal-0 column
        // serves as the key; the delivered tables put the key column first.
        const QString sql = sqlite ? QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(tableName)
                                   : QStringLiteral("SELECT * FROM %1").arg(tableName);
        if (!first.exec(sql)) {
            logFailure("save into", table, first.lastError().text());
            return SaveResult::Failed;
        }
        // A table without rows is reported as NoRow, apart from a failing query, and nothing is
        // written.
        if (!first.next()) {
            logFailure("save into", table, QStringLiteral("it has no row"));
            return SaveResult::NoRow;
        }
        keyName = sqlite ? QStringLiteral("rowid") : identifier(db, first.record().fieldName(0), QSqlDriver::FieldName);
        keyValue = first.value(0);
    }

    // Only escaped column names go into the SQL text; values are bound, so no value can change the
    // statement.
    QStringList assignments;
    for (const auto& [column, value] : values) {
        Q_UNUSED(value);
        assignments << identifier(db, column, QSqlDriver::FieldName) + QStringLiteral(" = ?");
    }
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE ") + tableName + QStringLiteral(" SET ") +
                        assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + keyName +
                        QStringLiteral(" = ?"))) {
        logFailure("save into", table, update.lastError().text());
        return SaveResult::Failed;
    }
    for (const auto& [column, value] : values) {
        Q_UNUSED(column);
        update.addBindValue(value);
    }
    // The key is bound last, after all the SET placeholders. Example: two columns give SET a = ?,
    // b = ? WHERE rowid = ?, bound as v1, v2, key.
    update.addBindValue(keyValue);
    if (!update.exec()) {
        logFailure("save into", table, update.lastError().text());
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

}  // namespace store
