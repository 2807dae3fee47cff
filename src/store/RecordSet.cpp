#include "store/RecordSet.h"

#include "store/StoreConnection.h"
#include "store/StoreLog.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <cmath>
#include <limits>

namespace store {

namespace {

// Whole numbers as the Access layer converts them: numeric texts too, fractions rounded half to even.
std::optional<qint64> wholeNumber(const QVariant& value) {
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            number = value.toDouble(&ok);
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            const QString text = value.toString().trimmed();
            const qint64 whole = text.toLongLong(&ok);
            if (ok) return whole;
            number = text.toDouble(&ok);
            break;
        }
        default: {
            const qint64 whole = value.toLongLong(&ok);
            if (ok) return whole;
            return std::nullopt;
        }
    }
    if (!ok || !std::isfinite(number)) return std::nullopt;
    number = std::nearbyint(number);
    if (std::abs(number) > 9.0e18) return std::nullopt;
    return static_cast<qint64>(number);
}

QString identifier(const QSqlDatabase& db, const QString& name, QSqlDriver::IdentifierType type) {
    return db.driver()->escapeIdentifier(name, type);
}

// The values of a statement stay out of the log: they may be a password's stored form.
void logFailure(const char* what, QLatin1String table, const QString& why) {
    qCDebug(lcStore, "cannot %s table %s: %s", what, qUtf8Printable(QString(table)), qUtf8Printable(why));
}

const QString kNotOpen = QStringLiteral("the settings database is not open");

}  // namespace

bool RecordSet::open(QLatin1String table) {
    QSqlDatabase db = StoreConnection::database();
    if (!db.isOpen()) {
        logFailure("read", table, kNotOpen);
        return false;
    }
    QString sql = QStringLiteral("SELECT * FROM ") + identifier(db, table, QSqlDriver::TableName);
    if (StoreConnection::isSqlite()) sql += QStringLiteral(" ORDER BY rowid");
    m_query.emplace(db);
    m_query->setForwardOnly(true);
    if (!m_query->exec(sql)) {
        logFailure("read", table, m_query->lastError().text());
        m_query.reset();
        return false;
    }
    return true;
}

bool RecordSet::next() { return m_query && m_query->next(); }

std::optional<QVariant> RecordSet::value(int ordinal) const {
    if (!m_query || !m_query->isValid() || ordinal < 0 || ordinal >= m_query->record().count()) {
        return std::nullopt;
    }
    return m_query->value(ordinal);
}

bool RecordSet::isNull(int ordinal) const {
    const auto v = value(ordinal);
    return !v || v->isNull();
}

std::optional<QString> RecordSet::text(int ordinal) const {
    const auto v = value(ordinal);
    if (!v || v->isNull()) return std::nullopt;
    return v->toString();
}

std::optional<qint16> RecordSet::integer(int ordinal) const {
    const auto v = value(ordinal);
    if (!v || v->isNull()) return std::nullopt;
    const auto whole = wholeNumber(*v);
    if (!whole || *whole < std::numeric_limits<qint16>::min() || *whole > std::numeric_limits<qint16>::max()) {
        return std::nullopt;
    }
    return static_cast<qint16>(*whole);
}

std::optional<bool> RecordSet::holdsOne(int ordinal) const {
    const auto v = value(ordinal);
    if (!v) return std::nullopt;
    if (v->isNull()) return false;
    const auto whole = wholeNumber(*v);
    if (!whole) return std::nullopt;
    return *whole == 1;
}

std::optional<bool> RecordSet::isEmpty(int ordinal) const {
    const auto v = value(ordinal);
    if (!v) return std::nullopt;
    return v->isNull() || v->toString().isEmpty();
}

QVariant RecordSet::textValue(const QString& text) {
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

RecordSet::SaveResult RecordSet::saveFirstRow(QLatin1String table, const std::vector<ColumnValue>& values) {
    QSqlDatabase db = StoreConnection::database();
    if (!db.isOpen()) {
        logFailure("save into", table, kNotOpen);
        return SaveResult::Failed;
    }
    const QString tableName = identifier(db, table, QSqlDriver::TableName);

    // The first row is found by its key: SQLite's rowid, elsewhere the key column at ordinal 0.
    QString keyName;
    QVariant keyValue;
    {
        QSqlQuery first(db);
        first.setForwardOnly(true);
        const bool sqlite = StoreConnection::isSqlite();
        const QString sql = sqlite ? QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(tableName)
                                   : QStringLiteral("SELECT * FROM %1").arg(tableName);
        if (!first.exec(sql)) {
            logFailure("save into", table, first.lastError().text());
            return SaveResult::Failed;
        }
        if (!first.next()) {
            logFailure("save into", table, QStringLiteral("it has no row"));
            return SaveResult::NoRow;
        }
        keyName = sqlite ? QStringLiteral("rowid") : identifier(db, first.record().fieldName(0), QSqlDriver::FieldName);
        keyValue = first.value(0);
    }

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
    update.addBindValue(keyValue);
    if (!update.exec()) {
        logFailure("save into", table, update.lastError().text());
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

}  // namespace store
