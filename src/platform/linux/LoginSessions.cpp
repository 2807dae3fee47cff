/*
 * Reads logind's login sessions over the system bus. findOwnPath finds this process's session path
 * and caches it: by the given or XDG_SESSION_ID id, else by process id, else through the user's
 * display session. session reads all properties of one session path into a LoginSession through
 * fromProperties, and all does so for every listed session. Errors that only mean no such session
 * (saysNone) give an empty result without a failure. Other errors are copied into the optional
 * failure argument.
 */
#include "platform/linux/LoginSessions.h"

#include "platform/linux/DBusCall.h"

#include <unistd.h>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

namespace linuxbackend {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

QString sessionPathOf(const QDBusMessage& reply) { return firstValue(reply).value<QDBusObjectPath>().path(); }

// A (so) value: logind's reference to a seat or a session, of which the name and the path.
std::pair<QString, QString> loginReference(const QVariant& value) {
    QString name;
    QDBusObjectPath path;
    // A value that is not a marshalled structure leaves both the name and the path empty.
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument.beginStructure();
        argument >> name >> path;
        argument.endStructure();
    }
    return {name, path.path()};
}

QVariant unwrappedVariant(const QVariant& value) {
    // GetAll and Get replies hold values wrapped in QDBusVariant; any other value is returned as
    // it is.
    return value.metaType() == QMetaType::fromType<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

// Whether the reply is a failure to look, not an answer; `failure` then says why.
bool lookFailed(const QDBusMessage& reply, QDBusError* failure) {
    // Neither success nor a "none" error counts as a failure, and `failure` is then left
    // untouched.
    if (succeeded(reply) || LoginSessions::saysNone(reply)) return false;
    if (failure) *failure = QDBusError(reply);
    return true;
}

}  // namespace

bool LoginSession::isGraphicalUser() const {
    // Example: a user session of type "tty" is not graphical.
    return isUser() && (type == u"x11" || type == u"wayland" || type == u"mir");
}

LoginSessions::LoginSessions(const QDBusConnection& systemBus, std::optional<QString> ownId)
    : m_bus(systemBus), m_ownId(ownId.value_or(qEnvironmentVariable("XDG_SESSION_ID"))) {}

bool LoginSessions::saysNone(const QDBusMessage& errorReply) {
    static const QStringList none{QStringLiteral("org.freedesktop.login1.NoSuchSession"),
                                  QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                                  QStringLiteral("org.freedesktop.login1.NoSuchUser"),
                                  // the object of a session that went meanwhile
                                  QStringLiteral("org.freedesktop.DBus.Error.UnknownObject")};
    // Only error messages qualify, so a successful reply never says none.
    return errorReply.type() == QDBusMessage::ErrorMessage && none.contains(errorReply.errorName());
}

bool LoginSessions::logindAbsent(const QDBusError& error) {
    // A lost bus, an unknown service or a name without owner mean logind is not there, rather than
    // a failed request.
    return error.type() == QDBusError::Disconnected || error.type() == QDBusError::ServiceUnknown ||
           error.name() == u"org.freedesktop.DBus.Error.NameHasNoOwner";
}

QString LoginSessions::ownPath() { return findOwnPath(nullptr); }

QString LoginSessions::findOwnPath(QDBusError* failure) {
    // Only a found path is cached; an empty result is looked up again on the next call.
    if (!m_ownPath.isEmpty()) return m_ownPath;
    const auto askManager = [this](const char* method, const QVariantList& args) {
        return callMethod(m_bus, login1::kService, login1::kPath, login1::kManager, QLatin1String(method), args);
    };
    if (!m_ownId.isEmpty()) {
        // With an id, the process-id and user fallbacks are not tried; NoSuchSession gives an
        // empty path and no failure.
        const QDBusMessage reply = askManager("GetSession", {m_ownId});
        if (lookFailed(reply, failure)) return {};
        m_ownPath = sessionPathOf(reply);
        return m_ownPath;
    }
    const QDBusMessage byPid = askManager("GetSessionByPID", {uint(::getpid())});
    if (lookFailed(byPid, failure)) return {};
    m_ownPath = sessionPathOf(byPid);
    if (!m_ownPath.isEmpty()) return m_ownPath;
    const QDBusMessage userReply = askManager("GetUser", {uint(::getuid())});
    if (lookFailed(userReply, failure)) return {};
    const QString user = sessionPathOf(userReply);
    if (user.isEmpty()) return {};
    // The user's Display property is a (so) reference to its display session.
    const QDBusMessage display = callMethod(m_bus, login1::kService, user, kProperties, QStringLiteral("Get"),
                                            {login1::kUser, QStringLiteral("Display")});
    if (lookFailed(display, failure)) return {};
    const QString path = loginReference(firstValue(display)).second;
    // A path of "/" is treated as no display session, so nothing is cached and the result is
    // empty.
    if (path != u"/") m_ownPath = path;
    return m_ownPath;
}

std::optional<LoginSession> LoginSessions::own(QDBusError* failure) {
    const QString path = findOwnPath(failure);
    // No own session gives nullopt; `failure` is set only if a lookup failed.
    if (path.isEmpty()) return std::nullopt;
    return session(path, failure);
}

std::optional<LoginSession> LoginSessions::session(const QString& path, QDBusError* failure) {
    const QDBusMessage reply =
        callMethod(m_bus, login1::kService, path, kProperties, QStringLiteral("GetAll"), {login1::kSession});
    // A session that went meanwhile gives nullopt without a failure.
    if (lookFailed(reply, failure)) return std::nullopt;
    return fromProperties(path, reply);
}

std::optional<LoginSession> LoginSessions::fromProperties(const QString& path, const QDBusMessage& getAllReply) {
    const QVariant reply = firstValue(getAllReply);
    const QVariantMap properties =
        reply.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(reply.value<QDBusArgument>()) : reply.toMap();
    // An empty map gives nullopt, as does a reply without properties.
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
    // Seat is a (so) reference; only its name is kept, which is empty for a session without a
    // seat.
    s.seat = loginReference(unwrappedVariant(properties.value(QStringLiteral("Seat")))).first;
    s.active = unwrappedVariant(properties.value(QStringLiteral("Active"))).toBool();
    return s;
}

std::vector<QString> LoginSessions::pathsOf(const QDBusMessage& listSessionsReply) {
    std::vector<QString> paths;
    // A failed or empty reply gives no paths; all checks success itself before calling this.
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
        // Only the path is kept; the other fields are read to step through each structure.
        paths.push_back(path.path());
    }
    list.endArray();
    return paths;
}

std::optional<std::vector<LoginSession>> LoginSessions::all(QDBusError* failure) {
    const QDBusMessage list =
        callMethod(m_bus, login1::kService, login1::kPath, login1::kManager, QStringLiteral("ListSessions"));
    // A failed listing is a failure even when its error would say none.
    if (!succeeded(list)) {
        if (failure) *failure = QDBusError(list);
        return std::nullopt;
    }
    std::vector<LoginSession> sessions;
    for (const QString& path : pathsOf(list)) {
        QDBusError failed;
        // A session that vanished between the listing and the read is skipped; any other error
        // abandons the whole list.
        if (std::optional<LoginSession> s = session(path, &failed))
            sessions.push_back(std::move(*s));
        else if (failed.isValid()) {
            if (failure) *failure = failed;
            return std::nullopt;
        }
    }
    return sessions;
}

}  // namespace linuxbackend
