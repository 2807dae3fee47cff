#pragma once
#include "platform/UpdateAgent.h"

#include <QDBusConnection>
#include <chrono>

namespace linuxbackend {

// The update agent is PackageKit (packages) and fwupd (firmware) on the system bus; it is missing
// when neither runs nor can be started. fwupd is reached through its own library, which always
// takes the process's system bus (DBUS_SYSTEM_BUS_ADDRESS), whatever connection is given here.
class LinuxUpdateAgent : public platform::UpdateAgent {
public:
    explicit LinuxUpdateAgent(const QDBusConnection& systemBus) : m_bus(systemBus) {}
    std::unique_ptr<platform::UpdateSession> createSession() override;
    QString whyMissing() const override { return m_whyMissing; }

    // How long one transaction or call of the daemons may take before it is cancelled and fails.
    void setCallLimit(std::chrono::milliseconds limit) { m_limit = limit; }

private:
    QDBusConnection m_bus;
    std::chrono::milliseconds m_limit{std::chrono::hours(1)};
    QString m_whyMissing;
};

}  // namespace linuxbackend
