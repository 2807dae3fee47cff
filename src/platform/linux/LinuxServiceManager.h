#pragma once
#include "platform/ServiceControl.h"

#include <QDBusConnection>

namespace linuxbackend {

// Services are units of the systemd user manager: "<name>.service" as written, else in lower case.
class LinuxServiceManager : public platform::ServiceManager {
public:
    explicit LinuxServiceManager(const QDBusConnection& bus) : m_bus(bus) {}

    int status(const QString& machine, const QString& service) override;
    void start(const QString& machine, const QString& service) override;
    void stop(const QString& machine, const QString& service) override;

    static int stateOf(const QString& activeState);

private:
    // The object path of the unit, "" when the manager knows no such unit.
    QString unitPath(const QString& service, QString* unitName = nullptr);
    QDBusConnection m_bus;
};

}  // namespace linuxbackend
