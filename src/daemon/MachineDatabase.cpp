/*
 * Gives the daemon read and first-row write access to an existing SQLite settings file through a
 * Qt SQL connection with a name of its own, opened on each read or save. open() reuses that
 * connection while it stays open, drops and re-adds it otherwise, and gives up when the file is
 * missing, so the file is never created. read and saveFirstRow pass the open connection to
 * store::LocalTables and report a failed open as nullopt or SaveResult::Failed.
 */
#include "daemon/MachineDatabase.h"

#include "daemon/DaemonLog.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <atomic>

namespace lmdaemon {

namespace {
// Counts the objects made in this process so that each gets its own connection name, e.g.
// lullmeterd-1, lullmeterd-2; Qt keys connections by name.
std::atomic<int> g_databases{0};
}

MachineDatabase::MachineDatabase(const QString& file)
    : m_file(file), m_connectionName(QStringLiteral("lullmeterd-%1").arg(++g_databases)) {}

MachineDatabase::~MachineDatabase() {
    // The connection belongs to the thread that made it, which is the one that ends this object.
    if (QSqlDatabase::contains(m_connectionName)) QSqlDatabase::removeDatabase(m_connectionName);
}

void MachineDatabase::restrictAccess() const {
    if (!QFileInfo(m_file).isFile()) return;
    // Sets mode 0600 on the file; a missing file is skipped and a failed chmod only warns.
    if (::chmod(QFile::encodeName(m_file).constData(), S_IRUSR | S_IWUSR) != 0)
        qCWarning(lcDaemon, "cannot restrict the access to %s", qUtf8Printable(m_file));
}

bool MachineDatabase::open() {
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) return true;
        // A connection that exists but is closed, e.g. after a failed open, is removed so that
        // addDatabase below does not meet the same name twice.
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    if (!QFileInfo(m_file).isFile()) {
        qCDebug(lcDaemon, "no settings database at %s", qUtf8Printable(m_file));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    // With QSQLITE_OPEN_URI, mode=rw opens read-write and fails rather than creating the file if
    // it vanished after the isFile check.
    db.setDatabaseName(QUrl::fromLocalFile(m_file).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (db.open()) return true;
    qCDebug(lcDaemon, "cannot open the settings database %s: %s", qUtf8Printable(m_file),
            qUtf8Printable(db.lastError().text()));
    return false;
}

std::optional<std::vector<store::TableRow>> MachineDatabase::read(const QString& table) {
    if (!open()) return std::nullopt;
    return store::LocalTables::read(QSqlDatabase::database(m_connectionName, false), table);
}

store::SaveResult MachineDatabase::saveFirstRow(const QString& table, const std::vector<store::ColumnValue>& values) {
    if (!open()) return store::SaveResult::Failed;
    return store::LocalTables::saveFirstRow(QSqlDatabase::database(m_connectionName, false), table, values);
}

}  // namespace lmdaemon
