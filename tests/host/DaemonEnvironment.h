#pragma once
// The environment the host tests start the built lullmeterd in: the private bus for the system bus,
// the test's folders for the ones systemd gives the unit, the power requests printed, and the
// event-log entries and the daemon's debug log on standard error.

#include "PrivateBus.h"

#include <QProcessEnvironment>
#include <QString>

namespace hosttest {

inline QProcessEnvironment daemonEnvironment(const QString& stateFolder, const QString& runtimeFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), PrivateBus::instance().address());
    environment.insert(QStringLiteral("STATE_DIRECTORY"), stateFolder);
    environment.insert(QStringLiteral("RUNTIME_DIRECTORY"), runtimeFolder);
    environment.insert(QStringLiteral("LULLMETER_LOG_STDERR"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LULLMETER_POWER"), QStringLiteral("dry-run"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lullmeter.daemon.debug=true"));
    return environment;
}

}  // namespace hosttest
