#include "platform/linux/FwupdClient.h"

#include "platform/linux/DBusCall.h"

#include <QDBusArgument>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QUrl>

namespace linuxbackend {

namespace {

const QString kPath = QStringLiteral("/");
const QString kInterface = QStringLiteral("org.freedesktop.fwupd");
constexpr qulonglong kDeviceFlagUpdatable = 1u << 1;
constexpr int kInstallTimeout_ms = 3600000;  // flashing a device can take many minutes

bool isAbsent(const QDBusMessage& reply) {
    const QString error = reply.errorName();
    return error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// fwupd answers "nothing to offer" with errors of its own (NothingToDo, and NotSupported or
// NotFound on older daemons); errors of the bus are real failures.
bool isFwupdError(const QDBusMessage& reply) { return reply.errorName().startsWith(kInterface + u'.'); }

QList<QVariantMap> mapsOf(const QDBusMessage& reply) {
    if (reply.arguments().isEmpty()) return {};
    return qdbus_cast<QList<QVariantMap>>(reply.arguments().constFirst());
}

// Newer daemons give "Locations", older ones a single "Uri".
QString localFileOf(const QVariantMap& release) {
    QStringList locations = release.value(QStringLiteral("Locations")).toStringList();
    locations << release.value(QStringLiteral("Uri")).toString();
    for (const QString& location : locations) {
        if (location.startsWith(u'/')) return location;
        const QUrl url(location);
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

}  // namespace

bool FwupdClient::findUpgrades(std::vector<Upgrade>& found) {
    found.clear();
    const QDBusMessage devices = callMethod(m_bus, serviceName(), kPath, kInterface, QStringLiteral("GetDevices"));
    if (!succeeded(devices)) return isAbsent(devices) || isFwupdError(devices);
    std::vector<Upgrade> upgrades;
    for (const QVariantMap& device : mapsOf(devices)) {
        if (!(device.value(QStringLiteral("Flags")).toULongLong() & kDeviceFlagUpdatable)) continue;
        const QString deviceId = device.value(QStringLiteral("DeviceId")).toString();
        const QDBusMessage releases =
            callMethod(m_bus, serviceName(), kPath, kInterface, QStringLiteral("GetUpgrades"), {deviceId});
        if (!succeeded(releases)) {
            if (isFwupdError(releases)) continue;
            return false;
        }
        for (const QVariantMap& release : mapsOf(releases))
            upgrades.push_back(Upgrade{deviceId, device.value(QStringLiteral("Name")).toString(),
                                       release.value(QStringLiteral("Version")).toString(), localFileOf(release)});
    }
    found = std::move(upgrades);
    return true;
}

bool FwupdClient::install(const Upgrade& upgrade) {
    if (upgrade.location.isEmpty()) return true;
    QFile cabinet(upgrade.location);
    if (!cabinet.open(QIODevice::ReadOnly)) return false;
    const QDBusUnixFileDescriptor handle(cabinet.handle());
    return succeeded(callMethod(m_bus, serviceName(), kPath, kInterface, QStringLiteral("Install"),
                                {upgrade.deviceId, QVariant::fromValue(handle), QVariantMap()}, kInstallTimeout_ms));
}

}  // namespace linuxbackend
