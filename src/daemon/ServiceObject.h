#pragma once
// The object the privileged part serves on the system bus (org.lullmeter.Lullmeter1.xml): the
// settings database, the password check and console tokens, the factory reset, the update installs.

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "platform/linux/SettingsCells.h"

namespace lmdaemon {

class ServiceObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lullmeter.Lullmeter1")
public:
    ServiceObject(const QDBusConnection& bus, const QString& programFolder, const QString& stateFolder);
    ~ServiceObject() override;
    bool exportOn(QString* why);

public Q_SLOTS:
    linuxbackend::SettingsCellRows ReadTable(const QString& table);
    void WriteFirstRow(const QString& token, const QString& table, const QVariantMap& values);
    QString LogIn(const QString& password);
    void LogOut(const QString& token);
    void ResetPassword();
    bool IsAdministrator();

private:
    QDBusConnection m_bus;
    QString m_programFolder;
    QString m_stateFolder;
};

}  // namespace lmdaemon
