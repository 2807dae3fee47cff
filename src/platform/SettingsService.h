#pragma once
// The machine's privileged service, which keeps the settings database and the machine's maintenance
// time stamp. Where it exists, the store reads and writes the tables through it and never opens the
// database file itself; the password's stored form stays with the service, which checks a typed
// password and accepts writes only from a console that logged in. Where it does not exist
// (nullptr), the store opens the database in the program folder and the program writes the stamp.

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class SettingsService {
public:
    // A cell is a QString, a whole number or Null (an invalid QVariant).
    using Row = std::vector<QVariant>;
    using ColumnValue = std::pair<QString, QVariant>;
    enum class Outcome { Done, NoRow, Refused, Failed };

    virtual ~SettingsService() = default;

    // Every row of the table in stored order, every column from ordinal 0; nullopt when the table
    // cannot be read. The password's column holds a stand-in (kPasswordHeldByService) unless it is
    // empty or Null.
    virtual std::optional<std::vector<Row>> readTable(const QString& table) = 0;
    // Sets the columns on the table's first row and saves them together, or nothing. Refused
    // unless this program logged in, or its user is an administrator.
    virtual Outcome writeFirstRow(const QString& table, const std::vector<ColumnValue>& values) = 0;
    // Checks a typed administrator password; a match opens a console session until logOut.
    virtual bool logIn(const QString& typed) = 0;
    virtual void logOut() = 0;
    // Stores the factory default password's form; Refused unless the user is an administrator.
    virtual Outcome resetPassword() = 0;
    // Stamps the machine's maintenance time with the service's own clock: a maintenance ran. False
    // when the service refused (the caller is not the user at the machine) or could not write it.
    virtual bool stampMaintenance() = 0;
};

// What the service shows in the password's column: the stored form never leaves it.
inline const QString kPasswordHeldByService = QStringLiteral("$lullmeter$held-by-the-service$");

}  // namespace platform
