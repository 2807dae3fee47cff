#pragma once
// Which columns of which settings tables a caller may write, and in what form: the program's own
// writes and nothing else.

#include <QString>
#include <QVariant>
#include <optional>

namespace lmdaemon {

enum class ColumnKind { Text, Integer, PasswordForm };

// Longest text a column takes: a day's time or security code, the agreement flag.
inline constexpr int kLongestSettingText = 64;

// The kind of a writable column; nullopt for an unknown table or a column the program never writes
// (the key, the account name, the two further account columns).
std::optional<ColumnKind> writableColumn(const QString& table, const QString& column);

// The value to store, or nullopt with the reason when it does not fit the column.
std::optional<QVariant> checkedValue(ColumnKind kind, const QVariant& value, QString* why);

bool isSettingsTable(const QString& table);

}  // namespace lmdaemon
