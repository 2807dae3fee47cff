#pragma once
// The store's one process-wide database connection. Every store call replaces it, which closes the
// previous one; the last one stays open until the next call or the end of the process.

#include <QLatin1String>
#include <QSqlDatabase>
#include <QString>

namespace store {

inline constexpr QLatin1String kStoreConnectionName{"lullmeter-store"};
inline constexpr QLatin1String kDatabaseFile{"\\bin\\data.mde"};
inline constexpr QLatin1String kAccessDriverName{"Microsoft Access Driver"};

class StoreConnection {
public:
    // Drops the previous connection and opens a new one on the program folder's database. A
    // failure leaves a connection that is not open.
    static void reopen();
    // The current connection; not open when the last reopen failed.
    static QSqlDatabase database();
    // The database file as messages name it: "<program folder>\bin\data.mde", and on the host
    // where it really is (the machine's, where its privileged part keeps the settings).
    static QString databaseFile();
    // Opens the database and asks it one question; empty when it answers, else why it cannot be
    // used (a missing file, the driver's message for a damaged or unreadable one). For the one
    // entry that the start-up writes; the store procedures themselves stay quiet.
    static QString openProblem();
    static bool isSqlite();
    // The Access driver's connection string, carrying user and password.
    static QString connectionString(const QString& databasePath, const QString& databasePassword);

private:
    static bool accessDriverRegistered();
};

}  // namespace store
