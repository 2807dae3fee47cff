#pragma once
#include "platform/Power.h"

#include <QDBusConnection>
#include <QString>

namespace linuxbackend {

class LinuxSystem;

// Power and session through logind. In dry-run each request is printed as "power: <what>" on
// standard output and nothing happens.
class LinuxPower : public platform::Power {
public:
    LinuxPower(const QDBusConnection& systemBus, LinuxSystem& system, bool dryRun);

    bool hibernateAllowed() override;
    bool suspendAllowed() override;
    bool setSuspendState(bool hibernate) override;
    void lockWorkStation() override;
    bool exitWindows(unsigned flags) override;
    void enableShutdownPrivilege() override;
    void shutdownNow() override;

    // How long a sleep request may go without logind announcing the sleep before it counts as refused.
    void setSleepStartTimeout(int timeout_ms) { m_sleepStartTimeout_ms = timeout_ms; }

private:
    bool can(const QString& method);
    bool callManager(const QString& method, const QVariantList& args = {});
    // The object path of this program's login session; "" when logind does not know it.
    QString ownSession();
    bool callSession(const QString& method);
    bool dryRun(const char* what);

    QDBusConnection m_bus;
    LinuxSystem& m_system;
    bool m_dryRun;
    int m_sleepStartTimeout_ms = 60000;
};

}  // namespace linuxbackend
