#pragma once
// A table opened as a whole, read by column ordinal in stored order, and the write of named columns
// on its first row: from the program folder's database, or through the machine's settings service
// where the platform has one. Every reader returns std::nullopt on a failure (Null, a value that
// does not convert, no such column), which ends the calling procedure.

#include "store/LocalTables.h"

#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace store {

class RecordSet {
public:
    using SaveResult = store::SaveResult;
    using ColumnValue = store::ColumnValue;

    // False when the table cannot be read.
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

    // Sets the columns on the first row and saves them together, or nothing at all. A settings
    // service that refuses the write (no console login) fails it.
    static SaveResult saveFirstRow(QLatin1String table, const std::vector<ColumnValue>& values);
    // A bound text value: an empty text is stored as empty, never as Null.
    static QVariant textValue(const QString& text);

private:
    std::optional<QVariant> value(int ordinal) const;

    std::optional<std::vector<TableRow>> m_rows;
    std::size_t m_next = 0;  // the row after the current one
};

}  // namespace store
