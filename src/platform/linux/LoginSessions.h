#pragma once
// logind's login sessions as the backend and the machine's privileged part read them: this
// program's own session and every session of the machine.

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QString>
#include <optional>
#include <vector>

namespace linuxbackend {

namespace login1 {
inline const QString kService = QStringLiteral("org.freedesktop.login1");
inline const QString kPath = QStringLiteral("/org/freedesktop/login1");
inline const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
inline const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
inline const QString kUser = QStringLiteral("org.freedesktop.login1.User");
}  // namespace login1

struct LoginSession {
    QString id;
    QString path;
    QString user;          // the user's name
    QString type;          // x11, wayland, mir, tty, unspecified
    QString sessionClass;  // user, greeter, lock-screen, background
    QString state;         // online, active, closing
    QString seat;          // "" for a session without a seat (a remote shell)
    bool active = false;

    bool isUser() const { return sessionClass == u"user"; }
    // A user at a graphical desktop: not a login screen, a text console or a remote shell.
    bool isGraphicalUser() const;
    // The user has logged out; processes that outlive the log-out keep the session until they end.
    bool isClosing() const { return state == u"closing"; }
};

// A look that gets no answer from logind is never "no session": each look that can fail says why
// in `failure` (when given), apart from logind's own answer that there is none.
class LoginSessions {
public:
    // `ownId`: this program's session id; nullopt = $XDG_SESSION_ID.
    explicit LoginSessions(const QDBusConnection& systemBus, std::optional<QString> ownId = std::nullopt);

    // This program's own session: the one its id names; without an id the one logind finds for
    // this process, else the user's graphical session (a user unit runs outside the session, under
    // the user's manager). "" when there is none or logind cannot be reached.
    QString ownPath();
    // nullopt when the program has no session, or when logind could not tell (`failure` set).
    std::optional<LoginSession> own(QDBusError* failure = nullptr);
    // The session's properties; nullopt when logind does not know it, or could not tell.
    std::optional<LoginSession> session(const QString& path, QDBusError* failure = nullptr);
    // Every session logind lists, each with its properties; sessions that went meanwhile are left
    // out. nullopt when logind could not tell them all (`failure` set).
    std::optional<std::vector<LoginSession>> all(QDBusError* failure = nullptr);

    // For callers that ask logind themselves: the paths of a ListSessions reply, and the session of
    // a GetAll reply of its Session properties (nullopt for an error).
    static std::vector<QString> pathsOf(const QDBusMessage& listSessionsReply);
    static std::optional<LoginSession> fromProperties(const QString& path, const QDBusMessage& getAllReply);
    // Whether an error reply is logind's answer that there is no such session (it went meanwhile),
    // no session for the process, or no such user: an answer, not a failure to look.
    static bool saysNone(const QDBusMessage& errorReply);
    // Whether the error means that logind cannot be reached at all: no bus, or no logind on it.
    static bool logindAbsent(const QDBusError& error);

private:
    QString findOwnPath(QDBusError* failure);

    QDBusConnection m_bus;
    QString m_ownId;
    QString m_ownPath;  // found once: a process never changes its session
};

}  // namespace linuxbackend
