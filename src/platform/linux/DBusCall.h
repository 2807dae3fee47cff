#pragma once
// Blocking D-Bus method calls and property reads, as the backend's facilities make them.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

namespace linuxbackend {

constexpr int kDefaultCallTimeout_ms = 25000;

// An error reply when the bus is not connected or the call fails.
QDBusMessage callMethod(const QDBusConnection& bus, const QString& service, const QString& path,
                        const QString& interface, const QString& method, const QVariantList& args = {},
                        int timeout_ms = kDefaultCallTimeout_ms);
bool succeeded(const QDBusMessage& reply);
// The first value of a successful reply, unwrapped from QDBusVariant; invalid otherwise.
QVariant firstValue(const QDBusMessage& reply);
// org.freedesktop.DBus.Properties.Get; invalid on failure.
QVariant getProperty(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                     const QString& name);

}  // namespace linuxbackend
