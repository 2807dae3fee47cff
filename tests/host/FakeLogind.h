#pragma once
// logind as far as the backend and the privileged part use it: the power requests, and login
// sessions that a test adds, changes and removes. Sleeping is announced the way logind announces
// it: PrepareForSleep(true) after the call has been answered, PrepareForSleep(false) on wake-up.

#include "FakeService.h"

#include <memory>

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <QVariantMap>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace hosttest {

// logind's (so) reference to a seat, a session or a user.
struct FakeLoginRef {
    QString name;
    QDBusObjectPath path{QStringLiteral("/")};
};

// One row of ListSessions: a(susso).
struct FakeSessionRow {
    QString id;
    uint uid = 0;
    QString user;
    QString seat;
    QDBusObjectPath path;
};

inline QDBusArgument& operator<<(QDBusArgument& a, const FakeLoginRef& r) {
    a.beginStructure();
    a << r.name << r.path;
    a.endStructure();
    return a;
}
inline const QDBusArgument& operator>>(const QDBusArgument& a, FakeLoginRef& r) {
    a.beginStructure();
    a >> r.name >> r.path;
    a.endStructure();
    return a;
}
inline QDBusArgument& operator<<(QDBusArgument& a, const FakeSessionRow& r) {
    a.beginStructure();
    a << r.id << r.uid << r.user << r.seat << r.path;
    a.endStructure();
    return a;
}
inline const QDBusArgument& operator>>(const QDBusArgument& a, FakeSessionRow& r) {
    a.beginStructure();
    a >> r.id >> r.uid >> r.user >> r.seat >> r.path;
    a.endStructure();
    return a;
}

}  // namespace hosttest

Q_DECLARE_METATYPE(hosttest::FakeLoginRef)
Q_DECLARE_METATYPE(hosttest::FakeSessionRow)

namespace hosttest {

// What a test says of a session; Seat "" = none (a remote shell).
struct SessionSpec {
    QString user = QStringLiteral("eve");
    QString type = QStringLiteral("x11");
    QString sessionClass = QStringLiteral("user");
    bool active = true;
    QString state = QStringLiteral("active");
    QString seat = QStringLiteral("seat0");
};

class FakeLoginSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Name READ name)
    Q_PROPERTY(QString Type READ type)
    Q_PROPERTY(QString Class READ sessionClass)
    Q_PROPERTY(bool Active READ active)
    Q_PROPERTY(QString State READ state)
    Q_PROPERTY(hosttest::FakeLoginRef Seat READ seat)
public:
    FakeLoginSession(CallLog& log, const QString& id, const SessionSpec& spec) : m_log(log), m_id(id), m_spec(spec) {}

    QString id() const { return m_id; }
    QString name() const { return spec().user; }
    QString type() const { return spec().type; }
    QString sessionClass() const { return spec().sessionClass; }
    bool active() const { return spec().active; }
    QString state() const { return spec().state; }
    FakeLoginRef seat() const {
        const QString name = spec().seat;
        return name.isEmpty()
                   ? FakeLoginRef{}
                   : FakeLoginRef{name, QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/seat/") + name)};
    }
    // Called from the test's thread while the bus reads on the service's.
    void change(const std::function<void(SessionSpec&)>& edit) {
        std::lock_guard<std::mutex> lock(m_mutex);
        edit(m_spec);
    }

public Q_SLOTS:
    void Lock() { m_log.add(QStringLiteral("Session.Lock %1").arg(m_id)); }
    void Terminate() { m_log.add(QStringLiteral("Session.Terminate %1").arg(m_id)); }

    SessionSpec spec() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_spec;
    }

private:
    CallLog& m_log;
    const QString m_id;
    mutable std::mutex m_mutex;
    SessionSpec m_spec;
};

class FakeLoginUser : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.User")
    Q_PROPERTY(hosttest::FakeLoginRef Display READ display)
public:
    explicit FakeLoginUser(const FakeLoginRef& display) : m_display(display) {}
    FakeLoginRef display() const { return m_display; }

private:
    FakeLoginRef m_display;
};

// A session's object that answers every call with an error: a logind that cannot tell.
class FakeUnreadableSession : public QDBusVirtualObject {
public:
    explicit FakeUnreadableSession(const QString& errorName) : m_errorName(errorName) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        connection.send(message.createErrorReply(m_errorName, QStringLiteral("the fake cannot tell")));
        return true;
    }

private:
    QString m_errorName;
};

class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    FakeLogind(CallLog& log, FakeService& service) : m_log(log), m_service(service) {
        qRegisterMetaType<QDBusObjectPath>();
        qDBusRegisterMetaType<FakeLoginRef>();
        qDBusRegisterMetaType<FakeSessionRow>();
        qDBusRegisterMetaType<QList<FakeSessionRow>>();
    }
    QString canHibernate = QStringLiteral("yes");
    QString canSuspend = QStringLiteral("no");
    bool sleepRefused = false;      // the sleep call fails
    bool sleepNeverStarts = false;  // accepted, but nothing announces a sleep

    static QString sessionPath(const QString& id) {
        return QStringLiteral("/org/freedesktop/login1/session/_") + QString::fromLatin1(id.toLatin1().toHex());
    }

    // A session logind now knows, announced with SessionNew. Each id is added once.
    void addSession(const QString& id, const SessionSpec& spec = {}) {
        auto* session = new FakeLoginSession(m_log, id, spec);
        m_service.exportObject(sessionPath(id), session);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sessions[id] = session;
            writeStateFile(id, spec);
        }
        announce(&FakeLogind::SessionNew, id);
    }
    // Changes what logind answers of the session and rewrites its state file, if kept; nothing is
    // signalled (see signalSessionChange): logind 252 says nothing when a session turns closing.
    void changeSession(const QString& id, const std::function<void(SessionSpec&)>& edit) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const auto it = m_sessions.find(id); it != m_sessions.end()) {
            it->second->change(edit);
            writeStateFile(id, it->second->spec());
        }
    }
    // Keeps a state file per session in the folder, as logind does in /run/systemd/sessions.
    void keepStateFiles(const QString& folder) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stateFiles = folder;
    }
    // While held, ListSessions is answered only when released: a logind slow to answer.
    void holdSessionLists(bool hold) {
        std::vector<QDBusMessage> held;
        QList<FakeSessionRow> rows;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_holdLists = hold;
            if (!hold) held.swap(m_heldLists);
            rows = sessionRows();
        }
        for (const QDBusMessage& call : held) m_service.connection().send(call.createReply(QVariant::fromValue(rows)));
    }
    int heldSessionLists() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_heldLists.size());
    }
    // PropertiesChanged of org.freedesktop.login1.Session on the session's object, sent after the
    // signals announced before it, as logind sends it ({"IdleHint", true}, {"State", "closing"}).
    void signalSessionChange(const QString& id, const QVariantMap& changed) {
        QMetaObject::invokeMethod(
            this,
            [this, id, changed] {
                QDBusMessage signal =
                    QDBusMessage::createSignal(sessionPath(id), QStringLiteral("org.freedesktop.DBus.Properties"),
                                               QStringLiteral("PropertiesChanged"));
                signal << QStringLiteral("org.freedesktop.login1.Session") << changed << QStringList();
                m_service.connection().send(signal);
            },
            Qt::QueuedConnection);
    }
    // A session that ListSessions lists but whose properties cannot be read: each read answers the
    // error; "" = its object is gone, as the object of a session that ended while it was listed.
    void listUnreadableSession(const QString& id, const QString& errorName) {
        if (!errorName.isEmpty()) m_service.exportVirtualObject(sessionPath(id), new FakeUnreadableSession(errorName));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_unreadable.insert(id);
    }
    // The manager's method (ListSessions, GetSession, GetSessionByPID, GetUser) answers this error
    // from now on; "" = it answers again.
    void failCalls(const QString& method, const QString& errorName) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failing[method] = errorName;
    }
    // How often the sessions were listed.
    int listSessionsCalls() const { return m_listSessionsCalls; }
    // Gone from the list and from GetSession, announced with SessionRemoved. Its object stays
    // exported (the fake service ends its objects only with itself); nothing asks it once it is gone.
    void removeSession(const QString& id) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sessions.erase(id);
            m_unreadable.erase(id);
            if (!m_stateFiles.isEmpty()) QFile::remove(m_stateFiles + u'/' + id);
        }
        announce(&FakeLogind::SessionRemoved, id);
    }
    // The session GetSessionByPID finds for every process; "" = none.
    void setSessionOfEveryProcess(const QString& id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sessionOfEveryProcess = id;
    }
    // The user's graphical session, which logind names as the user's Display.
    void setUserDisplay(uint uid, const QString& sessionId) {
        const QString path = QStringLiteral("/org/freedesktop/login1/user/_%1").arg(uid);
        m_service.exportObject(path,
                               new FakeLoginUser(FakeLoginRef{sessionId, QDBusObjectPath(sessionPath(sessionId))}));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_users[uid] = path;
    }

public Q_SLOTS:
    QString CanHibernate() { return canHibernate; }
    QString CanSuspend() { return canSuspend; }
    void Hibernate(bool interactive) { sleep(QStringLiteral("Hibernate"), interactive); }
    void Suspend(bool interactive) { sleep(QStringLiteral("Suspend"), interactive); }
    void Reboot(bool interactive) { m_log.add(QStringLiteral("Reboot %1").arg(interactive)); }
    void PowerOff(bool interactive) { m_log.add(QStringLiteral("PowerOff %1").arg(interactive)); }
    void LockSessions() { m_log.add(QStringLiteral("LockSessions")); }
    QList<FakeSessionRow> ListSessions() {
        ++m_listSessionsCalls;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (failed("ListSessions")) return {};
        if (m_holdLists) {
            setDelayedReply(true);
            m_heldLists.push_back(message());
            return {};
        }
        return sessionRows();
    }
    QDBusObjectPath GetSession(const QString& id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (failed("GetSession")) return {};
        if (m_sessions.count(id)) return QDBusObjectPath(sessionPath(id));
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"), QStringLiteral("no session ") + id);
        return {};
    }
    QDBusObjectPath GetSessionByPID(uint) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (failed("GetSessionByPID")) return {};
        if (m_sessions.count(m_sessionOfEveryProcess)) return QDBusObjectPath(sessionPath(m_sessionOfEveryProcess));
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"), QStringLiteral("no session"));
        return {};
    }
    QDBusObjectPath GetUser(uint uid) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (failed("GetUser")) return {};
        if (const auto it = m_users.find(uid); it != m_users.end()) return QDBusObjectPath(it->second);
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchUser"), QStringLiteral("no user"));
        return {};
    }

Q_SIGNALS:
    void PrepareForSleep(bool start);
    void SessionNew(const QString& id, const QDBusObjectPath& path);
    void SessionRemoved(const QString& id, const QDBusObjectPath& path);

private:
    // Sent from the service's thread, where the bus relays the object's signals.
    void announce(void (FakeLogind::*signal)(const QString&, const QDBusObjectPath&), const QString& id) {
        QMetaObject::invokeMethod(
            this, [this, signal, id] { Q_EMIT(this->*signal)
                                       (id, QDBusObjectPath(sessionPath(id))); },
            Qt::QueuedConnection);
    }
    // Called with m_mutex held: whether the method answered its error.
    bool failed(const char* method) {
        const QString error = m_failing[QLatin1String(method)];
        if (error.isEmpty()) return false;
        sendErrorReply(error, QStringLiteral("the fake fails ") + QLatin1String(method));
        return true;
    }
    // Called with m_mutex held.
    QList<FakeSessionRow> sessionRows() const {
        QList<FakeSessionRow> rows;
        for (const auto& [id, session] : m_sessions)
            rows << FakeSessionRow{id, 1000, session->name(), session->seat().name, QDBusObjectPath(sessionPath(id))};
        for (const QString& id : m_unreadable)
            rows << FakeSessionRow{id, 1000, QStringLiteral("eve"), QString(), QDBusObjectPath(sessionPath(id))};
        return rows;
    }
    // Called with m_mutex held. Written beside and renamed over the old one, as logind writes it.
    void writeStateFile(const QString& id, const SessionSpec& spec) {
        if (m_stateFiles.isEmpty()) return;
        QSaveFile file(m_stateFiles + u'/' + id);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(QStringLiteral("STATE=%1\nACTIVE=%2\nTYPE=%3\n")
                       .arg(spec.state, QString::number(spec.active ? 1 : 0), spec.type)
                       .toUtf8());
        file.commit();
    }
    void sleep(const QString& what, bool interactive) {
        m_log.add(what + QStringLiteral(" %1").arg(interactive));
        if (sleepRefused) {
            sendErrorReply(QStringLiteral("org.freedesktop.login1.SleepVerbNotSupported"), QStringLiteral("no"));
            return;
        }
        if (sleepNeverStarts) return;
        QTimer::singleShot(0, this, [this] {
            Q_EMIT PrepareForSleep(true);
            m_log.add(QStringLiteral("asleep"));
            Q_EMIT PrepareForSleep(false);
        });
    }
    CallLog& m_log;
    FakeService& m_service;
    mutable std::mutex m_mutex;
    std::map<QString, FakeLoginSession*> m_sessions;
    QString m_stateFiles;
    bool m_holdLists = false;
    std::vector<QDBusMessage> m_heldLists;
    QString m_sessionOfEveryProcess;
    std::map<uint, QString> m_users;
    std::set<QString> m_unreadable;
    std::map<QString, QString> m_failing;  // method -> error name
    std::atomic<int> m_listSessionsCalls{0};
};

// logind on the private bus for one test; the service is kept in `service`. nullptr when the bus
// refused the name.
inline FakeLogind* startFakeLogind(CallLog& log, std::unique_ptr<FakeService>& service) {
    service = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.login1"));
    if (!service->isReady()) return nullptr;
    auto* logind = new FakeLogind(log, *service);
    service->exportObject(QStringLiteral("/org/freedesktop/login1"), logind);
    return logind;
}

}  // namespace hosttest
