/*
 * Maps service names to systemd units and queries or drives them through the systemd manager's
 * D-Bus interface on the connection given to the constructor. status, start and stop each resolve
 * the unit first with unitPath. unitPath tries the name as written, then in lower case, and loads
 * a unit that is not loaded yet. status turns the unit's ActiveState into a platform state with
 * stateOf. The machine argument is ignored, and a unit the manager does not know gives
 * ServiceUnreachable or no call at all.
 */
#include "platform/linux/LinuxServiceManager.h"

#include "platform/linux/DBusCall.h"

#include <QDBusObjectPath>

namespace linuxbackend {

namespace {

const QString kService = QStringLiteral("org.freedesktop.systemd1");
const QString kSystemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kSystemdManager = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kUnit = QStringLiteral("org.freedesktop.systemd1.Unit");

QStringList unitNames(const QString& service) {
    // Example: "Lullmeter" becomes "Lullmeter.service", and "lullmeter.service" is added as a
    // second candidate; "sshd.service" is kept as it is and has no second candidate, since it is
    // already lower case.
    const QString name = service.endsWith(QLatin1String(".service")) ? service : service + QStringLiteral(".service");
    QStringList names{name};
    if (name.toLower() != name) names << name.toLower();
    return names;
}

// A first value that is not an object path converts to an empty path, which unitPath reads as no
// such unit.
QString pathOf(const QDBusMessage& reply) { return firstValue(reply).value<QDBusObjectPath>().path(); }

}  // namespace

// "reloading" counts as running and "failed" as stopped; any other text, including an empty one
// from a failed property read, is unreachable.
int LinuxServiceManager::stateOf(const QString& activeState) {
    if (activeState == u"active" || activeState == u"reloading") return platform::ServiceRunning;
    if (activeState == u"inactive" || activeState == u"failed") return platform::ServiceStopped;
    if (activeState == u"activating") return platform::ServiceStartPending;
    if (activeState == u"deactivating") return platform::ServiceStopPending;
    return platform::ServiceUnreachable;
}

QString LinuxServiceManager::unitPath(const QString& service, QString* unitName) {
    for (const QString& name : unitNames(service)) {
        // GetUnit only finds units the manager has loaded already, hence the LoadUnit fallback
        // below.
        QString path = pathOf(callMethod(m_bus, kService, kSystemdPath, kSystemdManager, QStringLiteral("GetUnit"), {name}));
        if (path.isEmpty()) {
            // An installed unit that is stopped may not be loaded; loading it tells whether it exists.
            path = pathOf(callMethod(m_bus, kService, kSystemdPath, kSystemdManager, QStringLiteral("LoadUnit"), {name}));
            // Clearing the path here makes the loop go on to the lower-case candidate instead of
            // returning a unit that does not exist.
            if (!path.isEmpty() &&
                getProperty(m_bus, kService, path, kUnit, QStringLiteral("LoadState")).toString() == u"not-found")
                path.clear();
        }
        if (!path.isEmpty()) {
            // The spelling that matched is reported, so StartUnit and StopUnit address the same
            // unit that was found.
            if (unitName) *unitName = name;
            return path;
        }
    }
    return {};
}

int LinuxServiceManager::status(const QString&, const QString& service) {
    const QString path = unitPath(service);
    if (path.isEmpty()) return platform::ServiceUnreachable;
    return stateOf(getProperty(m_bus, kService, path, kUnit, QStringLiteral("ActiveState")).toString());
}

void LinuxServiceManager::start(const QString&, const QString& service) {
    QString name;
    if (unitPath(service, &name).isEmpty()) return;
    callMethod(m_bus, kService, kSystemdPath, kSystemdManager, QStringLiteral("StartUnit"), {name, QStringLiteral("replace")});
}

void LinuxServiceManager::stop(const QString&, const QString& service) {
    QString name;
    if (unitPath(service, &name).isEmpty()) return;
    callMethod(m_bus, kService, kSystemdPath, kSystemdManager, QStringLiteral("StopUnit"), {name, QStringLiteral("replace")});
}

}  // namespace linuxbackend
