/*
 * Reports, starts and stops services by name in the world's simulated manager, ignoring the
 * machine argument. Quirks let a service hang in a pending state.
 */
#include "platform/sim/SimServiceManager.h"

#include "platform/sim/World.h"

namespace sim {

int SimServiceManager::status(const QString&, const QString& service) {
    const World::Service& s = m_world.service(service);
    // An unregistered name reads as unreachable rather than as any service state.
    return s.present ? s.state : platform::ServiceUnreachable;
}

void SimServiceManager::start(const QString&, const QString& service) {
    m_world.trace.add(QStringLiteral("service start ") + Trace::quote(service));
    World::Service& s = m_world.service(service);
    // Only a present, stopped service starts; with NeverStarts it stays start-pending, so further
    // start calls change nothing.
    if (!s.present || s.state != platform::ServiceStopped) return;
    s.state = s.quirks.count(ServiceQuirk::NeverStarts) ? platform::ServiceStartPending : platform::ServiceRunning;
}

void SimServiceManager::stop(const QString&, const QString& service) {
    m_world.trace.add(QStringLiteral("service stop ") + Trace::quote(service));
    World::Service& s = m_world.service(service);
    // A stop on a running or pending service either stops it or, with NeverStops, leaves it
    // stop-pending for good.
    if (!s.present || s.state == platform::ServiceStopped) return;
    s.state = s.quirks.count(ServiceQuirk::NeverStops) ? platform::ServiceStopPending : platform::ServiceStopped;
}

}  // namespace sim
