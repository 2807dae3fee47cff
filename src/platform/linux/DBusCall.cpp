/*
 * Blocking D-Bus calls that hand back a message instead of throwing. callMethod turns a closed bus
 * into an error reply and logs failures. firstValue takes the first argument of a successful
 * reply, unwrapped from a variant. getProperty chains both through Properties.Get.
 */
#include "platform/linux/DBusCall.h"

#include "platform/linux/LinuxLog.h"

#include <QDBusVariant>

namespace linuxbackend {

QDBusMessage callMethod(const QDBusConnection& bus, const QString& service, const QString& path,
                        const QString& interface, const QString& method, const QVariantList& args, int timeout_ms) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    // A disconnected bus is not called at all, but the caller still gets an error reply that
    // succeeded() rejects, so every path returns a message.
    const QDBusMessage reply =
        bus.isConnected() ? bus.call(call, QDBus::Block, timeout_ms)
                          : call.createErrorReply(QDBusError::Disconnected, QStringLiteral("not connected to the bus"));
    // The arguments stay out of the log: what the call was and what the service answered is enough.
    if (reply.type() != QDBusMessage::ReplyMessage)
        qCDebug(lcLinux, "D-Bus call %s.%s on %s %s failed: %s: %s", qUtf8Printable(interface), qUtf8Printable(method),
                qUtf8Printable(service), qUtf8Printable(path), qUtf8Printable(reply.errorName()),
                qUtf8Printable(reply.errorMessage()));
    return reply;
}

bool succeeded(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }

QVariant firstValue(const QDBusMessage& reply) {
    // An error reply and an empty reply both yield an invalid QVariant.
    if (!succeeded(reply) || reply.arguments().isEmpty()) return {};
    QVariant value = reply.arguments().constFirst();
    // Properties.Get answers with a variant. Only a value whose type is exactly QDBusVariant is
    // unwrapped; any other passes as it is.
    if (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

QVariant getProperty(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                     const QString& name) {
    // The interface and the property name are the two arguments Properties.Get takes, in that
    // order.
    return firstValue(callMethod(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("Get"), {interface, name}));
}

}  // namespace linuxbackend
