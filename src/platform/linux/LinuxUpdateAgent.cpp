#include "platform/linux/LinuxUpdateAgent.h"

#include "platform/linux/PackageKitSession.h"

#include <QDBusConnectionInterface>

namespace linuxbackend {

std::unique_ptr<platform::UpdateSession> LinuxUpdateAgent::createSession() {
    if (!m_bus.isConnected() || !m_bus.interface()) return nullptr;
    const QString service = PackageKitSession::serviceName();
    QDBusConnectionInterface* bus = m_bus.interface();
    const bool present =
        bus->isServiceRegistered(service).value() || bus->activatableServiceNames().value().contains(service);
    if (!present) return nullptr;
    return std::make_unique<PackageKitSession>(m_bus);
}

}  // namespace linuxbackend
