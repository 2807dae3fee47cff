/*
 * Reads the installation's two secrets from an INI file. A missing file, an unreadable file or an
 * absent key leaves the built-in value in place, and only the file's path is ever logged.
 */
#include "store/InstallSettings.h"

#include "platform/Platform.h"
#include "store/StoreLog.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace store {

namespace {

// QSettings reads an unquoted value holding a comma as a list; a password may hold commas.
QString textValue(const QSettings& ini, const QString& key, const QString& fallback) {
    // An absent key gives an invalid variant and so the fallback; a key present with an empty
    // value is kept as empty text.
    const QVariant value = ini.value(key);
    if (!value.isValid()) return fallback;
    // Example: a stored a,b comes back as the list of a and b, and joining with a comma restores
    // a,b.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

}  // namespace

InstallSettings InstallSettings::fromFile(const QString& iniHostPath) {
    InstallSettings result;
    const QSettings ini(iniHostPath, QSettings::IniFormat);
    if (!QFileInfo(iniHostPath).isFile())
        qCDebug(lcStore, "no installation settings at %s: the built-in values hold", qUtf8Printable(iniHostPath));
    else if (ini.status() != QSettings::NoError)
        qCDebug(lcStore, "installation settings at %s cannot be read: the built-in values hold",
                qUtf8Printable(iniHostPath));
    result.m_databasePassword =
        textValue(ini, QStringLiteral("Installation/DatabasePassword"), kDefaultDatabasePassword);
    result.m_factoryAdminPassword =
        textValue(ini, QStringLiteral("Installation/FactoryAdminPassword"), kDefaultFactoryAdminPassword);
    return result;
}

InstallSettings InstallSettings::current() {
    auto* files = platform::get().files;
    return fromFile(files->hostPath(files->programFolder() + kInstallSettingsFile));
}

}  // namespace store
