#pragma once
#include "platform/UpdateAgent.h"

#include <QDBusConnection>

namespace linuxbackend {

// The update agent is PackageKit on the system bus; missing when nothing owns or can start it.
class LinuxUpdateAgent : public platform::UpdateAgent {
public:
    explicit LinuxUpdateAgent(const QDBusConnection& systemBus) : m_bus(systemBus) {}
    std::unique_ptr<platform::UpdateSession> createSession() override;

private:
    QDBusConnection m_bus;
};

}  // namespace linuxbackend
