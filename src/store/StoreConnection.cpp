/*
 * Opens the program folder's settings database under one fixed connection name and reports why it
 * could not. When the platform has a machine settings service, no connection is made at all.
 * Otherwise the Access ODBC driver is used if both the Qt driver and its system registration
 * exist, and SQLite on the existing file if not. Each failed open leaves its reason, with the
 * database password masked, in a shared text that openProblem reads after calling reopen.
 */
#include "store/StoreConnection.h"

#include "platform/Platform.h"
#include "store/InstallSettings.h"
#include "store/StoreLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace store {

namespace {

// Qt's names for the two SQL drivers, and the file where unixODBC lists installed drivers.
const QString kOdbcDriver = QStringLiteral("QODBC");
const QString kSqliteDriver = QStringLiteral("QSQLITE");
const QString kOdbcInstIni = QStringLiteral("/etc/odbcinst.ini");

// A driver may repeat the connection string in its message; the password never reaches the log.
QString withoutSecret(QString text, const QString& secret) {
    // Without this test an empty secret would make replace insert "***" between every pair of
    // characters.
    if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    return text;
}

// Why the last reopen left no open connection; empty after one that opened.
QString& lastOpenFailure() {
    // Shared by reopen and openProblem; reopen clears it first, so it describes only the latest
    // attempt.
    static QString s_failure;
    return s_failure;
}

// The message is stored already masked, so the log and openProblem both show the same
// password-free text.
void logOpenFailure(const QSqlDatabase& db, const QString& path, const QString& secret) {
    lastOpenFailure() = withoutSecret(db.lastError().text(), secret);
    qCDebug(lcStore, "cannot open the settings database %s through %s: %s", qUtf8Printable(path),
            qUtf8Printable(db.driverName()), qUtf8Printable(lastOpenFailure()));
}

}  // namespace

// With path C:\P\bin\data.mde and password k this gives
// "ODBC;DBQ=C:\P\bin\data.mde;UID=admin;PWD=k;Driver={Microsoft Access Driver (*.mdb)}".
QString StoreConnection::connectionString(const QString& databasePath, const QString& databasePassword) {
    return QStringLiteral("ODBC;DBQ=") + databasePath + QStringLiteral(";UID=admin;PWD=") + databasePassword +
           QStringLiteral(";Driver={Microsoft Access Driver (*.mdb)}");
}

// A missing or unreadable ini counts as no driver; otherwise the name is matched
// case-insensitively anywhere in the file.
bool StoreConnection::accessDriverRegistered() {
    QFile ini(kOdbcInstIni);
    if (!ini.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(ini.readAll()).contains(kAccessDriverName, Qt::CaseInsensitive);
}

// The old connection is removed first so the name can be added again below.
void StoreConnection::reopen() {
    QSqlDatabase::removeDatabase(kStoreConnectionName);
    lastOpenFailure().clear();
    // The machine's settings service keeps the database: this program never opens it.
    if (platform::get().settings) return;
    auto* files = platform::get().files;
    if (!files) {
        lastOpenFailure() = QStringLiteral("the platform has no files");
        qCDebug(lcStore, "no settings database: the platform has no files facility");
        return;
    }
    // The program-folder path is turned into the host's own file path before either driver sees
    // it.
    const QString path = files->hostPath(files->programFolder() + kDatabaseFile);

    // Both conditions are needed; otherwise SQLite is used.
    if (QSqlDatabase::isDriverAvailable(kOdbcDriver) && accessDriverRegistered()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(kOdbcDriver, kStoreConnectionName);
        const QString password = InstallSettings::current().databasePassword();
        db.setDatabaseName(connectionString(path, password));
        // A failed open still leaves the added connection in place, just not open.
        if (!db.open()) logOpenFailure(db, path, password);
        return;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(kSqliteDriver, kStoreConnectionName);
    // The store never creates the file: SQLite would make an empty one on a plain open.
    if (!QFileInfo(path).isFile()) {
        lastOpenFailure() = QStringLiteral("the file does not exist");
        qCDebug(lcStore, "no settings database at %s", qUtf8Printable(path));
        return;
    }
    // URI mode lets "?mode=rw" reach SQLite, which then opens read-write and fails rather than
    // creating the file; a space in the path is sent as %20.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!db.open()) logOpenFailure(db, path, QString());
}

// False: fetching the connection never opens it.
QSqlDatabase StoreConnection::database() { return QSqlDatabase::database(kStoreConnectionName, false); }

// Without a files facility the bare relative name is all there is to show.
QString StoreConnection::databaseFile() {
    auto* files = platform::get().files;
    return files ? files->nameInMessages(files->programFolder() + kDatabaseFile) : QString(kDatabaseFile);
}

// With a settings service the check is a single read of the userdata table; no connection is
// opened.
QString StoreConnection::openProblem() {
    if (auto* service = platform::get().settings) {
        if (service->readTable(QStringLiteral("userdata"))) return {};
        return QStringLiteral("the machine's settings service does not answer");
    }
    reopen();
    QSqlDatabase db = database();
    // Falls back to a fixed text when the open failed without leaving a message.
    if (!db.isOpen()) return lastOpenFailure().isEmpty() ? QStringLiteral("it does not open") : lastOpenFailure();
    // SQLite opens any file and finds out at the first question whether it holds a database.
    if (!isSqlite()) return {};
    QSqlQuery question(db);
    if (question.exec(QStringLiteral("PRAGMA schema_version"))) return {};
    const QSqlError error = question.lastError();
    // The database's own message is preferred when it has one.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// No connection, or a failed ODBC one, gives a different driver name, so this is false then.
bool StoreConnection::isSqlite() { return database().driverName() == kSqliteDriver; }

}  // namespace store
