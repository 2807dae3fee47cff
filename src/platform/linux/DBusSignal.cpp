/*
 * Subscribes to one D-Bus signal when constructed and unsubscribes when destroyed, using the same
 * match arguments so the bus drops exactly the rule it added. Each message that arrives goes
 * through the onSignal slot to the stored handler.
 */
#include "platform/linux/DBusSignal.h"

#include "platform/linux/LinuxLog.h"

namespace linuxbackend {

DBusSignal::DBusSignal(const QDBusConnection& bus, const QString& service, const QString& path,
                       const QString& interface, const QString& name, Handler handler, const QStringList& argumentMatch)
    : m_bus(bus),
      m_service(service),
      m_path(path),
      m_interface(interface),
      m_name(name),
      m_argumentMatch(argumentMatch),
      m_handler(std::move(handler)) {
    m_connected = m_bus.connect(m_service, m_path, m_interface, m_name, m_argumentMatch, QString(), this,
                                SLOT(onSignal(QDBusMessage)));
    // A failed subscription is only logged. isConnected reports it, and the destructor then skips
    // disconnecting.
    if (!m_connected)
        qCDebug(lcLinux, "cannot receive D-Bus signal %s.%s of %s %s: %s: %s", qUtf8Printable(m_interface),
                qUtf8Printable(m_name), qUtf8Printable(m_service), qUtf8Printable(m_path),
                qUtf8Printable(m_bus.lastError().name()), qUtf8Printable(m_bus.lastError().message()));
}

DBusSignal::~DBusSignal() {
    if (m_connected)
        m_bus.disconnect(m_service, m_path, m_interface, m_name, m_argumentMatch, QString(), this,
                         SLOT(onSignal(QDBusMessage)));
}

void DBusSignal::onSignal(const QDBusMessage& message) {
    if (m_handler) m_handler(message);
}

}  // namespace linuxbackend
