#pragma once
// fwupd with fixed devices and releases. A device without releases answers GetUpgrades with
// NothingToDo, as the daemon does; Install logs the device and the cabinet's content.

#include "FakeService.h"

#include <QDBusContext>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QMap>
#include <QVariantMap>

namespace hosttest {

class FakeFwupd : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.fwupd")
public:
    explicit FakeFwupd(CallLog& log) : m_log(log) { qDBusRegisterMetaType<QList<QVariantMap>>(); }
    QList<QVariantMap> devices;
    QMap<QString, QList<QVariantMap>> releases;  // by device id

public Q_SLOTS:
    QList<QVariantMap> GetDevices() {
        m_log.add(QStringLiteral("GetDevices"));
        return devices;
    }
    QList<QVariantMap> GetUpgrades(const QString& deviceId) {
        m_log.add(QStringLiteral("GetUpgrades ") + deviceId);
        if (releases.value(deviceId).isEmpty())
            sendErrorReply(QStringLiteral("org.freedesktop.fwupd.NothingToDo"), QStringLiteral("no upgrades"));
        return releases.value(deviceId);
    }
    void Install(const QString& deviceId, const QDBusUnixFileDescriptor& handle, const QVariantMap&) {
        QFile cabinet;
        const bool opened = handle.isValid() && cabinet.open(handle.fileDescriptor(), QIODevice::ReadOnly);
        m_log.add(QStringLiteral("Install %1 %2")
                      .arg(deviceId, opened ? QString::fromUtf8(cabinet.readAll()) : QStringLiteral("-")));
    }

private:
    CallLog& m_log;
};

}  // namespace hosttest
