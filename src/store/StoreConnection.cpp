#include "store/StoreConnection.h"

#include "platform/Platform.h"
#include "store/InstallSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace store {

namespace {

const QString kOdbcDriver = QStringLiteral("QODBC");
const QString kSqliteDriver = QStringLiteral("QSQLITE");
const QString kOdbcInstIni = QStringLiteral("/etc/odbcinst.ini");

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
    if (!files) return;
    const QString path = files->hostPath(files->programFolder() + kDatabaseFile);

    if (QSqlDatabase::isDriverAvailable(kOdbcDriver) && accessDriverRegistered()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(kOdbcDriver, kStoreConnectionName);
        db.setDatabaseName(connectionString(path, InstallSettings::current().databasePassword()));
        db.open();
        return;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(kSqliteDriver, kStoreConnectionName);
    // The store never creates the file: SQLite would make an empty one on a plain open.
    if (!QFileInfo(path).isFile()) return;
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db.open();
}

QSqlDatabase StoreConnection::database() { return QSqlDatabase::database(kStoreConnectionName, false); }

bool StoreConnection::isSqlite() { return database().driverName() == kSqliteDriver; }

}  // namespace store
