#include "platform/linux/LinuxUpdateAgent.h"

#include "platform/linux/FwupdClient.h"
#include "platform/linux/LinuxUpdateSession.h"
#include "platform/linux/PackageKitTransaction.h"

#include <QDBusConnectionInterface>

namespace linuxbackend {

std::unique_ptr<platform::UpdateSession> LinuxUpdateAgent::createSession() {
    if (!m_bus.isConnected() || !m_bus.interface()) return nullptr;
    QDBusConnectionInterface* bus = m_bus.interface();
    const QStringList activatable = bus->activatableServiceNames().value();
    const auto present = [&](const QString& service) {
        return bus->isServiceRegistered(service).value() || activatable.contains(service);
    };
    if (!present(PackageKitTransaction::serviceName()) && !present(FwupdClient::serviceName())) return nullptr;
    return std::make_unique<LinuxUpdateSession>(m_bus, m_limit);
}

}  // namespace linuxbackend
