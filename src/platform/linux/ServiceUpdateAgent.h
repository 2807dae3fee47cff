#pragma once
#include "platform/UpdateAgent.h"

#include <QDBusConnection>

namespace linuxbackend {

// The update agent of a machine whose privileged part installs the updates: it searches,
// downloads and installs as root, so that no step asks the user at the machine for a password.
class ServiceUpdateAgent : public platform::UpdateAgent {
public:
    explicit ServiceUpdateAgent(const QDBusConnection& systemBus) : m_bus(systemBus) {}
    std::unique_ptr<platform::UpdateSession> createSession() override;
    QString whyMissing() const override { return m_whyMissing; }

private:
    QDBusConnection m_bus;
    QString m_whyMissing;
};

}  // namespace linuxbackend
