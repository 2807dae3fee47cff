#pragma once
// The two settings of the installation, kept in "<program folder>\install.ini", section
// [Installation]. Both are secrets: never log or show them.

#include <QLatin1String>
#include <QString>

namespace store {

inline constexpr QLatin1String kInstallSettingsFile{"\\install.ini"};
inline constexpr QLatin1String kDefaultDatabasePassword{"tovrask"};
inline constexpr QLatin1String kDefaultFactoryAdminPassword{"QUOBIX"};

class InstallSettings {
public:
    // A missing file or key gives the default.
    static InstallSettings fromFile(const QString& iniHostPath);
    // The installation settings file of the program folder, through the platform's path mapping.
    static InstallSettings current();

    const QString& databasePassword() const { return m_databasePassword; }
    const QString& factoryAdminPassword() const { return m_factoryAdminPassword; }

private:
    QString m_databasePassword{kDefaultDatabasePassword};
    QString m_factoryAdminPassword{kDefaultFactoryAdminPassword};
};

}  // namespace store
