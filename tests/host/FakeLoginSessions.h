/*
 * Serves logind's Manager ListSessions and each session's Type and Class properties on a
 * FakeService. registerTypes must run before the bus marshals the rows, and addSession both
 * appends a row and exports a session object at that row's path, so every listed path answers
 * property reads.
 */
#pragma once
// logind as far as the installation asks it: the sessions there are now, each with its type and class.

#include "FakeService.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QList>

namespace hosttest {

struct LoginSessionEntry {
    QString id;
    uint uid = 0;
    QString user;
    QString seat;
    QDBusObjectPath path;
};

inline QDBusArgument& operator<<(QDBusArgument& arg, const LoginSessionEntry& s) {
    arg.beginStructure();
    // The order id, uid, user, seat, path gives the struct (susso); operator>> reads the fields
    // back in that same order.
    arg << s.id << s.uid << s.user << s.seat << s.path;
    arg.endStructure();
    return arg;
}

inline const QDBusArgument& operator>>(const QDBusArgument& arg, LoginSessionEntry& s) {
    arg.beginStructure();
    arg >> s.id >> s.uid >> s.user >> s.seat >> s.path;
    arg.endStructure();
    return arg;
}

}  // namespace hosttest

Q_DECLARE_METATYPE(hosttest::LoginSessionEntry)

namespace hosttest {

class FakeSessionObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(QString Type READ type)
    Q_PROPERTY(QString Class READ sessionClass)
public:
    FakeSessionObject(const QString& type, const QString& sessionClass) : m_type(type), m_class(sessionClass) {}
    QString type() const { return m_type; }
    QString sessionClass() const { return m_class; }

private:
    QString m_type;
    QString m_class;
};

class FakeLoginSessions : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    static void registerTypes() {
        qDBusRegisterMetaType<LoginSessionEntry>();
        qDBusRegisterMetaType<QList<LoginSessionEntry>>();
    }

    explicit FakeLoginSessions(FakeService& service) : m_service(service) {}

    // type "x11", "wayland", "tty"; sessionClass "user" or "greeter".
    void addSession(const QString& user, uint uid, const QString& type, const QString& sessionClass) {
        // Ids count from one by list size: the first session is "1", the second "2", which also
        // gives a path ending "_31" for the first.
        const QString id = QString::number(m_sessions.size() + 1);
        const QDBusObjectPath path(QStringLiteral("/org/freedesktop/login1/session/_3") + id);
        // Every session sits on seat0; the row holds no type or class, which only the exported
        // object carries.
        m_sessions.append({id, uid, user, QStringLiteral("seat0"), path});
        m_service.exportObject(path.path(), new FakeSessionObject(type, sessionClass));
    }

public Q_SLOTS:
    // Rows come back in the order the sessions were added.
    QList<LoginSessionEntry> ListSessions() { return m_sessions; }

private:
    FakeService& m_service;
    QList<LoginSessionEntry> m_sessions;
};

}  // namespace hosttest
