#pragma once
// logind as far as the power facility uses it. Sleeping is announced the way logind announces it:
// PrepareForSleep(true) after the call has been answered, PrepareForSleep(false) on wake-up.

#include "FakeService.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

namespace hosttest {

class FakeLoginSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
public:
    explicit FakeLoginSession(CallLog& log) : m_log(log) {}
public Q_SLOTS:
    void Lock() { m_log.add(QStringLiteral("Session.Lock")); }
    void Terminate() { m_log.add(QStringLiteral("Session.Terminate")); }

private:
    CallLog& m_log;
};

class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit FakeLogind(CallLog& log) : m_log(log) {}
    QString canHibernate = QStringLiteral("yes");
    QString canSuspend = QStringLiteral("no");
    bool sleepRefused = false;      // the sleep call fails
    bool sleepNeverStarts = false;  // accepted, but nothing announces a sleep

public Q_SLOTS:
    QString CanHibernate() { return canHibernate; }
    QString CanSuspend() { return canSuspend; }
    void Hibernate(bool interactive) { sleep(QStringLiteral("Hibernate"), interactive); }
    void Suspend(bool interactive) { sleep(QStringLiteral("Suspend"), interactive); }
    void Reboot(bool interactive) { m_log.add(QStringLiteral("Reboot %1").arg(interactive)); }
    void PowerOff(bool interactive) { m_log.add(QStringLiteral("PowerOff %1").arg(interactive)); }
    void LockSessions() { m_log.add(QStringLiteral("LockSessions")); }
    QDBusObjectPath GetSessionByPID(uint) {
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_31"));
    }
    QDBusObjectPath GetSession(const QString&) {
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_31"));
    }

Q_SIGNALS:
    void PrepareForSleep(bool start);

private:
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
};

}  // namespace hosttest
