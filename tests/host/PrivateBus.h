#pragma once
// A private session bus for the tests, started once per test program and ended with it, so that
// the fakes of logind, systemd and PackageKit never meet the machine's own services.

#include <QDBusConnection>
#include <QString>
#include <QTemporaryDir>

namespace hosttest {

class PrivateBus {
public:
    static PrivateBus& instance();
    ~PrivateBus();

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A new connection of its own to the bus.
    QDBusConnection connect(const QString& connectionName) const;

private:
    PrivateBus();
    QTemporaryDir m_folder;  // the bus's configuration
    QString m_address;
    qint64 m_pid = 0;
};

}  // namespace hosttest
