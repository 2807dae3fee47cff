#include "platform/linux/LinuxPower.h"

#include "platform/linux/DBusCall.h"
#include "platform/linux/DBusSignal.h"
#include "platform/linux/LinuxSystem.h"

#include <unistd.h>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

namespace linuxbackend {

namespace {
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
}  // namespace

LinuxPower::LinuxPower(const QDBusConnection& systemBus, LinuxSystem& system, bool dryRun)
    : m_bus(systemBus), m_system(system), m_dryRun(dryRun) {}

bool LinuxPower::dryRun(const char* what) {
    if (!m_dryRun) return false;
    std::printf("power: %s\n", what);
    std::fflush(stdout);
    return true;
}

bool LinuxPower::can(const QString& method) {
    return firstValue(callMethod(m_bus, kLogin, kLoginPath, kManager, method)).toString() == u"yes";
}

bool LinuxPower::callManager(const QString& method, const QVariantList& args) {
    return succeeded(callMethod(m_bus, kLogin, kLoginPath, kManager, method, args));
}

bool LinuxPower::hibernateAllowed() { return can(QStringLiteral("CanHibernate")); }

bool LinuxPower::suspendAllowed() { return can(QStringLiteral("CanSuspend")); }

bool LinuxPower::setSuspendState(bool hibernate) {
    if (dryRun(hibernate ? "hibernate" : "suspend")) return true;

    // logind answers the call at once; the machine's wake-up shows as PrepareForSleep(false).
    QEventLoop loop;
    bool asleep = false;
    bool awake = false;
    DBusSignal prepare(
        m_bus, kLogin, kLoginPath, kManager, QStringLiteral("PrepareForSleep"), [&](const QDBusMessage& message) {
            const bool start = !message.arguments().isEmpty() && message.arguments().constFirst().toBool();
            if (start) {
                asleep = true;
            } else {
                awake = true;
                loop.quit();
            }
        });
    if (!prepare.isConnected()) return false;
    if (!callManager(hibernate ? QStringLiteral("Hibernate") : QStringLiteral("Suspend"), {false})) return false;
    // A sleep that never starts (an inhibitor, a failing sleep job) is a refusal; once it has
    // started, the wait lasts until the machine is back, however long it slept.
    QTimer startWatch;
    startWatch.setSingleShot(true);
    QObject::connect(&startWatch, &QTimer::timeout, &loop, [&] {
        if (!asleep) loop.quit();
    });
    startWatch.start(m_sleepStartTimeout_ms);
    if (!awake) loop.exec();
    return awake;
}

QString LinuxPower::ownSession() {
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    const QDBusMessage reply =
        id.isEmpty()
            ? callMethod(m_bus, kLogin, kLoginPath, kManager, QStringLiteral("GetSessionByPID"), {uint(getpid())})
            : callMethod(m_bus, kLogin, kLoginPath, kManager, QStringLiteral("GetSession"), {id});
    return firstValue(reply).value<QDBusObjectPath>().path();
}

bool LinuxPower::callSession(const QString& method) {
    const QString path = ownSession();
    return !path.isEmpty() && succeeded(callMethod(m_bus, kLogin, path, kSession, method));
}

void LinuxPower::lockWorkStation() {
    if (dryRun("lock")) return;
    if (!callSession(QStringLiteral("Lock"))) callManager(QStringLiteral("LockSessions"));
}

bool LinuxPower::exitWindows(unsigned flags) {
    switch (flags) {
        case 0:
            if (dryRun("logoff")) return true;
            return callSession(QStringLiteral("Terminate"));
        case 2:
            if (dryRun("reboot")) return true;
            return callManager(QStringLiteral("Reboot"), {false});
        case 12:
            if (dryRun("poweroff")) return true;
            return callManager(QStringLiteral("PowerOff"), {false});
        default:
            return false;
    }
}

// logind decides who may power off; there is no privilege for the process to enable.
void LinuxPower::enableShutdownPrivilege() { m_system.setLastError(0); }

void LinuxPower::shutdownNow() {
    if (dryRun("shutdown-now")) return;
    callManager(QStringLiteral("PowerOff"), {false});
}

}  // namespace linuxbackend
