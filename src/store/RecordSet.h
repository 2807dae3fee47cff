#pragma once
// A table of the store connection opened as a whole, read by column ordinal in stored order, and
// the write of named columns on its first row. Every reader returns std::nullopt on a failure
// (Null, a value that does not convert, no such column), which ends the calling procedure.

#include <QLatin1String>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace store {

class RecordSet {
public:
    enum class SaveResult { Saved, NoRow, Failed };
    using ColumnValue = std::pair<QLatin1String, QVariant>;

    // False when the connection is not open or the table cannot be read.
    bool open(QLatin1String table);
    // Moves to the next row in stored order; false at the end of the rows.
    bool next();

    bool isNull(int ordinal) const;
    std::optional<QString> text(int ordinal) const;
    // A 16-bit integer; a value outside its range does not convert.
    std::optional<qint16> integer(int ordinal) const;
    // Null does not hold 1.
    std::optional<bool> holdsOne(int ordinal) const;
    // Null counts as empty.
    std::optional<bool> isEmpty(int ordinal) const;

    // Sets the columns on the first row and saves them together, or nothing at all.
    static SaveResult saveFirstRow(QLatin1String table, const std::vector<ColumnValue>& values);
    // A bound text value: an empty text is stored as empty, never as Null.
    static QVariant textValue(const QString& text);

private:
    std::optional<QVariant> value(int ordinal) const;

    std::optional<QSqlQuery> m_query;
};

}  // namespace store
