#include "platform/linux/LoginSessions.h"

#include "platform/linux/DBusCall.h"

#include <unistd.h>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace linuxbackend {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

QString sessionPathOf(const QDBusMessage& reply) { return firstValue(reply).value<QDBusObjectPath>().path(); }

// A (so) value: logind's reference to a seat or a session, of which the name and the path.
std::pair<QString, QString> loginReference(const QVariant& value) {
    QString name;
    QDBusObjectPath path;
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument.beginStructure();
        argument >> name >> path;
        argument.endStructure();
    }
    return {name, path.path()};
}

QVariant unwrappedVariant(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

}  // namespace

bool LoginSession::isGraphicalUser() const {
    return isUser() && (type == u"x11" || type == u"wayland" || type == u"mir");
}

LoginSessions::LoginSessions(const QDBusConnection& systemBus, std::optional<QString> ownId)
    : m_bus(systemBus), m_ownId(ownId.value_or(qEnvironmentVariable("XDG_SESSION_ID"))) {}

QString LoginSessions::ownPath() {
    if (!m_ownPath.isEmpty()) return m_ownPath;
    if (!m_ownId.isEmpty()) {
        m_ownPath = sessionPathOf(callMethod(m_bus, login1::kService, login1::kPath, login1::kManager,
                                             QStringLiteral("GetSession"), {m_ownId}));
        return m_ownPath;
    }
    m_ownPath = sessionPathOf(callMethod(m_bus, login1::kService, login1::kPath, login1::kManager,
                                         QStringLiteral("GetSessionByPID"), {uint(::getpid())}));
    if (!m_ownPath.isEmpty()) return m_ownPath;
    const QString user = sessionPathOf(callMethod(m_bus, login1::kService, login1::kPath, login1::kManager,
                                                  QStringLiteral("GetUser"), {uint(::getuid())}));
    if (user.isEmpty()) return {};
    const QString display =
        loginReference(getProperty(m_bus, login1::kService, user, login1::kUser, QStringLiteral("Display"))).second;
    if (display != u"/") m_ownPath = display;
    return m_ownPath;
}

std::optional<LoginSession> LoginSessions::own() {
    const QString path = ownPath();
    if (path.isEmpty()) return std::nullopt;
    return session(path);
}

std::optional<LoginSession> LoginSessions::session(const QString& path) {
    return fromProperties(
        path, callMethod(m_bus, login1::kService, path, kProperties, QStringLiteral("GetAll"), {login1::kSession}));
}

std::optional<LoginSession> LoginSessions::fromProperties(const QString& path, const QDBusMessage& getAllReply) {
    const QVariant reply = firstValue(getAllReply);
    const QVariantMap properties =
        reply.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(reply.value<QDBusArgument>()) : reply.toMap();
    if (properties.isEmpty()) return std::nullopt;
    const auto text = [&](const char* name) {
        return unwrappedVariant(properties.value(QLatin1String(name))).toString();
    };
    LoginSession s;
    s.id = text("Id");
    s.path = path;
    s.user = text("Name");
    s.type = text("Type");
    s.sessionClass = text("Class");
    s.state = text("State");
    s.seat = loginReference(unwrappedVariant(properties.value(QStringLiteral("Seat")))).first;
    s.active = unwrappedVariant(properties.value(QStringLiteral("Active"))).toBool();
    return s;
}

std::vector<QString> LoginSessions::pathsOf(const QDBusMessage& listSessionsReply) {
    std::vector<QString> paths;
    if (!succeeded(listSessionsReply) || listSessionsReply.arguments().isEmpty()) return paths;
    // a(susso): id, user id, user name, seat, path
    const QDBusArgument list = listSessionsReply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString id, userName, seat;
        uint uid = 0;
        QDBusObjectPath path;
        list.beginStructure();
        list >> id >> uid >> userName >> seat >> path;
        list.endStructure();
        paths.push_back(path.path());
    }
    list.endArray();
    return paths;
}

std::vector<LoginSession> LoginSessions::all() {
    std::vector<LoginSession> sessions;
    for (const QString& path :
         pathsOf(callMethod(m_bus, login1::kService, login1::kPath, login1::kManager, QStringLiteral("ListSessions"))))
        if (std::optional<LoginSession> s = session(path)) sessions.push_back(std::move(*s));
    return sessions;
}

}  // namespace linuxbackend
