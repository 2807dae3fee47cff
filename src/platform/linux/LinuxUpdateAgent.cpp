/*
 * Decides whether updates can be offered. createSession checks that the system bus is reachable,
 * then looks for PackageKit and then fwupd. It returns a LinuxUpdateSession as soon as one of them
 * runs or can be started by the bus. Otherwise it returns null and keeps the reason for
 * whyMissing, also logged at debug level. The reason is cleared at the start of each call.
 */
#include "platform/linux/LinuxUpdateAgent.h"

#include "platform/linux/FwupdClient.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/LinuxUpdateSession.h"
#include "platform/linux/PackageKitTransaction.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace linuxbackend {

std::unique_ptr<platform::UpdateSession> LinuxUpdateAgent::createSession() {
    m_whyMissing.clear();
    if (!m_bus.isConnected() || !m_bus.interface()) {
        const QString error = m_bus.lastError().message();
        m_whyMissing =
            QStringLiteral("PackageKit and fwupd are looked for on the system bus, which cannot be reached") +
            (error.isEmpty() ? QString() : QStringLiteral(": ") + error);
        qCDebug(lcLinux).noquote() << "no update agent:" << m_whyMissing;
        return nullptr;
    }
    QDBusConnectionInterface* bus = m_bus.interface();
    // Asked once and shared by both daemon checks below.
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    // Why a daemon cannot be reached; empty when it runs or the bus can start it.
    const auto absence = [&](const QString& service) -> QString {
        const QDBusReply<bool> registered = bus->isServiceRegistered(service);
        // Example: PackageKit not registered but listed as activatable gives an empty reason, so a
        // session is created.
        if ((registered.isValid() && registered.value()) ||
            (activatable.isValid() && activatable.value().contains(service)))
            return {};
        // A missing answer about registration is reported before a missing answer about what the
        // bus can start.
        if (!registered.isValid()) return QStringLiteral("the bus did not answer: ") + registered.error().message();
        if (!activatable.isValid())
            return QStringLiteral("not running, and the bus did not say what it can start: ") +
                   activatable.error().message();
        return QStringLiteral("not running, and the system bus has no service file to start it");
    };
    const QString packageKit = absence(PackageKitTransaction::serviceName());
    // fwupd is not checked when PackageKit is found, and the session holds both clients in either
    // case.
    if (packageKit.isEmpty()) return std::make_unique<LinuxUpdateSession>(m_bus, m_limit);
    const QString fwupd = absence(FwupdClient::serviceName());
    if (fwupd.isEmpty()) return std::make_unique<LinuxUpdateSession>(m_bus, m_limit);
    m_whyMissing = QStringLiteral("PackageKit (%1): %2; fwupd (%3): %4")
                       .arg(PackageKitTransaction::serviceName(), packageKit, FwupdClient::serviceName(), fwupd);
    qCDebug(lcLinux).noquote() << "no update agent:" << m_whyMissing;
    return nullptr;
}

}  // namespace linuxbackend
