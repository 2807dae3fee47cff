#pragma once
// Firmware updates through fwupd on the system bus. A machine without fwupd simply has none.

#include <QDBusConnection>
#include <QString>
#include <vector>

namespace linuxbackend {

class FwupdClient {
public:
    explicit FwupdClient(const QDBusConnection& systemBus) : m_bus(systemBus) {}

    struct Upgrade {
        QString deviceId;
        QString deviceName;
        QString version;
        QString location;  // where the cabinet lies; only a local file can be handed to fwupd
        QString title() const { return deviceName + u' ' + version; }
    };

    // The upgrades of every updatable device. True with none found when fwupd is not there or has
    // nothing to offer; false only when the bus or fwupd itself fails.
    bool findUpgrades(std::vector<Upgrade>& found);
    // Hands a local cabinet to fwupd. fwupd takes firmware only as an open file and this program
    // does not fetch cabinets from the network, so an upgrade without a local file is left for
    // fwupd's own tools and counts as done.
    bool install(const Upgrade& upgrade);

    static QString serviceName() { return QStringLiteral("org.freedesktop.fwupd"); }

private:
    QDBusConnection m_bus;
};

}  // namespace linuxbackend
