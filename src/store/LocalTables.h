#pragma once
// A settings table of an open database connection, read whole and written on its first row. The
// store reads the program's own database this way; the machine's privileged service reads and
// writes the machine's database this way for the program's instances.

#include "platform/SettingsService.h"

#include <QLatin1String>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace store {

using TableRow = platform::SettingsService::Row;
using ColumnValue = platform::SettingsService::ColumnValue;
enum class SaveResult { Saved, NoRow, Failed };

class LocalTables {
public:
    // Every row in stored order, every column from ordinal 0; nullopt when the connection is not
    // open or the table cannot be read.
    static std::optional<std::vector<TableRow>> read(const QSqlDatabase& db, const QString& table);
    // Sets the columns on the first row and saves them together, or nothing at all.
    static SaveResult saveFirstRow(const QSqlDatabase& db, const QString& table, const std::vector<ColumnValue>& values);
};

}  // namespace store
