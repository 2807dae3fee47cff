/*
 * Registers and removes this program's own service in the world's simulated service control
 * manager, tracing each attempt before checking it. Install and uninstall look up the same Service
 * entry that SimServiceManager reads, so a successful install makes the service visible there as
 * stopped. Settings live in a world map keyed by section and key, and event log calls become trace
 * lines.
 */
#include "platform/sim/SimServiceControl.h"

#include "platform/sim/SimLog.h"
#include "platform/sim/World.h"

namespace sim {

QString SimServiceControl::serviceName() const { return QStringLiteral("Lullmeter"); }

bool SimServiceControl::install() {
    const QString name = serviceName();
    m_world.trace.add(QStringLiteral("service install ") + Trace::quote(name));
    // The entry is created absent on first lookup, so a fresh machine installs on the first call
    // unless the InstallFails quirk is set.
    World::Service& s = m_world.service(name);
    // Registering a name the manager already holds fails, as CreateService does.
    if (s.quirks.count(ServiceQuirk::InstallFails) || s.present) {
        qCDebug(lcSim, "service %s not installed: %s", qUtf8Printable(name),
                s.present ? "it is installed already" : "the machine is set up to fail it");
        return false;
    }
    s.present = true;
    // A new registration starts stopped, whatever state an earlier install had left before it was
    // removed.
    s.state = platform::ServiceStopped;
    return true;
}

bool SimServiceControl::uninstall() {
    const QString name = serviceName();
    m_world.trace.add(QStringLiteral("service uninstall ") + Trace::quote(name));
    World::Service& s = m_world.service(name);
    if (s.quirks.count(ServiceQuirk::UninstallFails) || !s.present) {
        qCDebug(lcSim, "service %s not removed: %s", qUtf8Printable(name),
                s.present ? "the machine is set up to fail it" : "it is not installed");
        return false;
    }
    s.present = false;
    return true;
}

// Only marks the world as connected; the service's state in the manager is not changed here.
void SimServiceControl::startService() { m_world.serviceConnected = true; }

QString SimServiceControl::getSetting(const QString& section, const QString& key, const QString& defaultValue) {
    const auto it = m_world.serviceSettings.find({section, key});
    // A setting never saved returns the caller's default; saveSetting overwrites any earlier value
    // for the same section and key.
    return it == m_world.serviceSettings.end() ? defaultValue : it->second;
}

void SimServiceControl::saveSetting(const QString& section, const QString& key, const QString& value) {
    m_world.serviceSettings[{section, key}] = value;
}

void SimServiceControl::logEvent(int eventType, int eventId, const QString& message) {
    m_world.log(eventType, eventId, message);
}

void SimServiceControl::setListener(platform::ServiceEvents* listener) { m_world.serviceListener = listener; }

}  // namespace sim
