#include "store/StoreConnection.h"

#include "platform/Platform.h"
#include "store/InstallSettings.h"
#include "store/StoreLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

namespace store {

namespace {

const QString kOdbcDriver = QStringLiteral("QODBC");
const QString kSqliteDriver = QStringLiteral("QSQLITE");
const QString kOdbcInstIni = QStringLiteral("/etc/odbcinst.ini");

// A driver may repeat the connection string in its message; the password never reaches the log.
QString withoutSecret(QString text, const QString& secret) {
    if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    return text;
}

void logOpenFailure(const QSqlDatabase& db, const QString& path, const QString& secret) {
    qCDebug(lcStore, "cannot open the settings database %s through %s: %s", qUtf8Printable(path),
            qUtf8Printable(db.driverName()), qUtf8Printable(withoutSecret(db.lastError().text(), secret)));
}

}  // namespace

QString StoreConnection::connectionString(const QString& databasePath, const QString& databasePassword) {
    return QStringLiteral("ODBC;DBQ=") + databasePath + QStringLiteral(";UID=admin;PWD=") + databasePassword +
           QStringLiteral(";Driver={Microsoft Access Driver (*.mdb)}");
}

bool StoreConnection::accessDriverRegistered() {
    QFile ini(kOdbcInstIni);
    if (!ini.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(ini.readAll()).contains(kAccessDriverName, Qt::CaseInsensitive);
}

void StoreConnection::reopen() {
    QSqlDatabase::removeDatabase(kStoreConnectionName);
    auto* files = platform::get().files;
    if (!files) {
        qCDebug(lcStore, "no settings database: the platform has no files facility");
        return;
    }
    const QString path = files->hostPath(files->programFolder() + kDatabaseFile);

    if (QSqlDatabase::isDriverAvailable(kOdbcDriver) && accessDriverRegistered()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(kOdbcDriver, kStoreConnectionName);
        const QString password = InstallSettings::current().databasePassword();
        db.setDatabaseName(connectionString(path, password));
        if (!db.open()) logOpenFailure(db, path, password);
        return;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(kSqliteDriver, kStoreConnectionName);
    // The store never creates the file: SQLite would make an empty one on a plain open.
    if (!QFileInfo(path).isFile()) {
        qCDebug(lcStore, "no settings database at %s", qUtf8Printable(path));
        return;
    }
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!db.open()) logOpenFailure(db, path, QString());
}

QSqlDatabase StoreConnection::database() { return QSqlDatabase::database(kStoreConnectionName, false); }

bool StoreConnection::isSqlite() { return database().driverName() == kSqliteDriver; }

}  // namespace store
