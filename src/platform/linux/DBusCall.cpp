#include "platform/linux/DBusCall.h"

#include <QDBusVariant>

namespace linuxbackend {

QDBusMessage callMethod(const QDBusConnection& bus, const QString& service, const QString& path,
                        const QString& interface, const QString& method, const QVariantList& args, int timeout_ms) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    if (!bus.isConnected())
        return call.createErrorReply(QDBusError::Disconnected, QStringLiteral("not connected to the bus"));
    return bus.call(call, QDBus::Block, timeout_ms);
}

bool succeeded(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }

QVariant firstValue(const QDBusMessage& reply) {
    if (!succeeded(reply) || reply.arguments().isEmpty()) return {};
    QVariant value = reply.arguments().constFirst();
    if (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

QVariant getProperty(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                     const QString& name) {
    return firstValue(callMethod(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("Get"), {interface, name}));
}

}  // namespace linuxbackend
