/*
 * Maps each writable column of the settings tables to a kind, then checks a caller's value against
 * that kind: texts by type and length, integers by the 16-bit range read in their own signedness,
 * and passwords by the store's salted-hash form.
 */
#include "daemon/ColumnRules.h"

#include "store/OptionColumns.h"
#include "store/PasswordForm.h"
#include "store/ScheduleColumns.h"
#include "store/Schema.h"

#include <limits>

namespace lmdaemon {

namespace {

using namespace store;

// The comparison is exact and case-sensitive, against each name in the table's list.
bool isOneOf(const QString& column, const QLatin1String (&columns)[kDaysInWeek]) {
    for (const QLatin1String& c : columns)
        if (column == c) return true;
    return false;
}

// Whether a whole number fits a 16-bit column, read in its own signedness (read as a signed number,
// the largest unsigned 64-bit one would be -1); nullopt for a value that is no whole number.
std::optional<bool> fitsSixteenBits(const QVariant& value) {
    // Only integer types qualify; a double such as 3.0, a bool or a text such as "5" gives
    // nullopt, which checkedValue reports as no whole number.
    switch (value.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::LongLong: {
            const qlonglong number = value.toLongLong();
            // For example, -5 and 32767 fit, while 32768 and -32769 do not.
            return number >= std::numeric_limits<qint16>::min() && number <= std::numeric_limits<qint16>::max();
        }
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            // Unsigned values are held to the signed bound too: a UShort of 40000 is refused, and
            // so is the largest ULongLong.
            return value.toULongLong() <= qulonglong(std::numeric_limits<qint16>::max());
        default:
            return std::nullopt;
    }
}

}  // namespace

bool isSettingsTable(const QString& table) {
    return table == schema::kUserdata || table == schema::kSchedule || table == schema::kWinmain ||
           table == schema::kAvScan || table == schema::kDefScan;
}

std::optional<ColumnKind> writableColumn(const QString& table, const QString& column) {
    if (table == schema::kUserdata) {
        // Of the account table, only the password and the agreement columns are writable.
        if (column == schema::kPasswordColumn) return ColumnKind::PasswordForm;
        if (column == schema::kEulaColumn) return ColumnKind::Text;
        return std::nullopt;
    }
    if (table == schema::kSchedule) {
        if (column == schema::kWeekendColumn) return ColumnKind::Integer;
        for (const ScheduleColumn& c : kScheduleColumns)
            if (column == c.column) return ColumnKind::Text;
        return std::nullopt;
    }
    if (table == schema::kWinmain) {
        if (column == schema::kEnergyScheduleColumn) return ColumnKind::Integer;
        for (const OptionColumn& option : kOptionColumns)
            if (column == QLatin1String(option.column)) return ColumnKind::Integer;
        return std::nullopt;
    }
    // The scan tables have only integer columns, each named in the table's list.
    if (table == schema::kAvScan) return isOneOf(column, schema::kAvScanColumns) ? std::optional(ColumnKind::Integer) : std::nullopt;
    if (table == schema::kDefScan) return isOneOf(column, schema::kDefScanColumns) ? std::optional(ColumnKind::Integer) : std::nullopt;
    return std::nullopt;
}

std::optional<QVariant> checkedValue(ColumnKind kind, const QVariant& value, QString* why) {
    const auto refuse = [why](const char* reason) -> std::optional<QVariant> {
        if (why) *why = QLatin1String(reason);
        return std::nullopt;
    };
    switch (kind) {
        case ColumnKind::Text:
            if (value.typeId() != QMetaType::QString) return refuse("the column takes a text");
            // Length counts UTF-16 units: a 64-unit text passes, and one of 65 is refused.
            if (value.toString().size() > kLongestSettingText) return refuse("the text is too long for the column");
            return value;
        case ColumnKind::Integer: {
            const std::optional<bool> fits = fitsSixteenBits(value);
            if (!fits) return refuse("the column takes a whole number");
            if (!*fits) return refuse("the number does not fit the column");
            // Stored as an int whatever integer type came in; for example, a qulonglong 7 becomes
            // int 7.
            return QVariant(value.toInt());
        }
        case ColumnKind::PasswordForm:
            // Only the program's own salted-hash form: no plain password, no form with a cost of
            // its choosing.
            if (value.typeId() != QMetaType::QString || !store::isWellFormedPasswordHash(value.toString()))
                return refuse("the password is not in the program's stored form");
            return value;
    }
    // Reached only for a kind value outside the enumeration, such as one cast from a number.
    return refuse("unknown column");
}

}  // namespace lmdaemon
