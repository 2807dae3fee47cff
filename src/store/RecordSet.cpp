/*
 * Walks a settings table's rows one at a time and writes its first row, through the machine's
 * settings service when the platform has one and through the local connection otherwise. open
 * loads the whole table, next moves the cursor, and the typed getters read the current row by
 * ordinal. They give nullopt when no row is current, the ordinal is out of range or the value does
 * not convert.
 */
#include "store/RecordSet.h"

#include "store/StoreConnection.h"
#include "store/StoreLog.h"

#include "platform/Platform.h"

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
            // Integer text is taken exactly first, so large whole numbers do not lose precision
            // through a double; decimal text is tried only after that.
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
    // nearbyint follows the current rounding mode, which is half to even by default: 2.5 gives 2,
    // 3.5 gives 4.
    number = std::nearbyint(number);
    // The bound stays below qint64's maximum of about 9.22e18, so the cast cannot overflow.
    if (std::abs(number) > 9.0e18) return std::nullopt;
    return static_cast<qint64>(number);
}

const char* outcomeText(platform::SettingsService::Outcome outcome) {
    switch (outcome) {
        case platform::SettingsService::Outcome::Refused:
            return "the settings service refused the write";
        case platform::SettingsService::Outcome::NoRow:
            return "it has no row";
        default:
            return "the settings service could not save it";
    }
}

}  // namespace

bool RecordSet::open(QLatin1String table) {
    // The cursor restarts before the first row; next must succeed before any value can be read.
    m_next = 0;
    if (auto* service = platform::get().settings) {
        m_rows = service->readTable(table);
        if (!m_rows) qCDebug(lcStore, "the settings service gave no table %s", qUtf8Printable(QString(table)));
    } else {
        m_rows = LocalTables::read(StoreConnection::database(), table);
    }
    return m_rows.has_value();
}

bool RecordSet::next() {
    if (!m_rows || m_next >= m_rows->size()) {
        // Past the end the cursor moves beyond the last row, so value gives nullopt instead of
        // repeating that row.
        m_next = m_rows ? m_rows->size() + 1 : 0;
        return false;
    }
    ++m_next;
    return true;
}

std::optional<QVariant> RecordSet::value(int ordinal) const {
    if (!m_rows || m_next == 0 || m_next > m_rows->size()) return std::nullopt;
    // m_next counts the rows stepped to: after the first next it is 1, and row 0 is read.
    const TableRow& row = (*m_rows)[m_next - 1];
    if (ordinal < 0 || ordinal >= static_cast<int>(row.size())) return std::nullopt;
    return row[ordinal];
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
    // Example: 40000 lies outside qint16 and gives nullopt rather than a wrapped value.
    if (!whole || *whole < std::numeric_limits<qint16>::min() || *whole > std::numeric_limits<qint16>::max()) {
        return std::nullopt;
    }
    return static_cast<qint16>(*whole);
}

std::optional<bool> RecordSet::holdsOne(int ordinal) const {
    const auto v = value(ordinal);
    if (!v) return std::nullopt;
    // A Null counts as not holding 1, while a value that is no whole number is reported as
    // unknown.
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
    // A null QString becomes empty text, so the column is written as an empty text rather than as
    // Null.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

RecordSet::SaveResult RecordSet::saveFirstRow(QLatin1String table, const std::vector<ColumnValue>& values) {
    auto* service = platform::get().settings;
    if (!service) return LocalTables::saveFirstRow(StoreConnection::database(), table, values);
    const auto outcome = service->writeFirstRow(table, values);
    if (outcome == platform::SettingsService::Outcome::Done) return SaveResult::Saved;
    qCDebug(lcStore, "cannot save into table %s: %s", qUtf8Printable(QString(table)), outcomeText(outcome));
    // Refused, and any outcome other than Done or NoRow, becomes Failed.
    return outcome == platform::SettingsService::Outcome::NoRow ? SaveResult::NoRow : SaveResult::Failed;
}

}  // namespace store
