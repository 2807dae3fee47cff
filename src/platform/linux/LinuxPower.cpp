#include "platform/linux/LinuxPower.h"

#include "platform/linux/DBusCall.h"
#include "platform/linux/DBusSignal.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/LinuxSystem.h"
#include "runtime/Runtime.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace linuxbackend {

namespace {
const QString& kLogin = login1::kService;
const QString& kLoginPath = login1::kPath;
const QString& kLoginManager = login1::kManager;
const QString& kSession = login1::kSession;
// How often a pending sleep request looks for logind's announcements.
constexpr unsigned long kAnnouncementPoll_ms = 10;
}  // namespace

LinuxPower::LinuxPower(const QDBusConnection& systemBus, LinuxSystem& system, bool dryRun,
                       std::optional<QString> sessionId)
    : m_bus(systemBus), m_sessions(systemBus, std::move(sessionId)), m_system(system), m_dryRun(dryRun) {}

// A user who switched to another session left this one running in the background: the machine is
// in use all the same. The instance run while nobody is logged on has no session and gives way to
// every user's. A session whose user has logged out (closing) is in nobody's use. A look that gets
// no answer from logind proves nobody absent.
bool LinuxPower::mayAct(const char* what) {
    QDBusError failure;
    const std::optional<LoginSession> own = m_sessions.own(&failure);
    if (own && own->active) return true;
    std::optional<std::vector<LoginSession>> sessions;
    if (!failure.isValid()) sessions = m_sessions.all(&failure);
    if (!sessions) {
        if (m_dryRun && LoginSessions::logindAbsent(failure)) {
            printOnce(m_toldSessionsAssumed,
                      "power: logind cannot be reached; the dry run goes on as if nobody else were at the machine");
            return true;
        }
        qCWarning(lcLinux, "%s refused: logind cannot tell which sessions are in use: %s: %s", what,
                  qUtf8Printable(failure.name()), qUtf8Printable(failure.message()));
        return refuse(what, QStringLiteral("logind cannot tell which sessions are in use (%1)").arg(failure.name()));
    }
    for (const LoginSession& other : *sessions) {
        if ((own && other.path == own->path) || !other.isUser() || !other.active || other.isClosing()) continue;
        if (own)
            qCDebug(lcLinux, "%s refused: this program's session %s is not the active one, session %s is in use", what,
                    qUtf8Printable(own->id), qUtf8Printable(other.id));
        else
            qCDebug(lcLinux, "%s refused: this program runs outside a session and session %s is in use", what,
                    qUtf8Printable(other.id));
        return refuse(what, QStringLiteral("another session is in use"));
    }
    return true;
}

bool LinuxPower::refuse(const char* what, const QString& why) {
    m_lastRefusal = why;
    if (m_dryRun) {
        std::printf("power: %s refused: %s\n", what, qUtf8Printable(why));
        std::fflush(stdout);
    }
    return false;
}

void LinuxPower::printOnce(bool& printed, const char* line) {
    if (printed) return;
    std::printf("%s\n", line);
    std::fflush(stdout);
    printed = true;
}

bool LinuxPower::dryRun(const char* what) {
    if (!m_dryRun) return false;
    std::printf("power: %s\n", what);
    std::fflush(stdout);
    return true;
}

bool LinuxPower::dryRunGoingDown(const char* what) {
    if (!m_dryRun) return false;
    std::printf("power: %s (dry run: the program ends, as the machine going down would end it)\n", what);
    std::fflush(stdout);
    rt::End();
}

bool LinuxPower::can(const QString& method) {
    const QDBusMessage reply = callMethod(m_bus, kLogin, kLoginPath, kLoginManager, method);
    if (m_dryRun && !succeeded(reply)) {
        // A desktop without logind (no system bus, a container): the dry run still shows the road.
        printOnce(m_toldCapabilitiesAssumed,
                  "power: logind cannot be reached; the dry run answers that hibernate and standby are allowed");
        return true;
    }
    if (!succeeded(reply)) {
        m_lastRefusal = QStringLiteral("logind cannot be asked %1 (%2)").arg(method, reply.errorName());
        return false;
    }
    const QString answer = firstValue(reply).toString();
    if (answer == u"yes") return true;
    m_lastRefusal = QStringLiteral("logind answers %1 \"%2\"").arg(method, answer);
    // logind's words: na = the machine cannot, no = this user may not, challenge = only with an
    // administrator's password, which nobody types at an energy save.
    if (answer == u"na")
        m_lastRefusal += QStringLiteral(": this PC cannot");
    else if (answer == u"no")
        m_lastRefusal += QStringLiteral(": this user may not");
    else if (answer == u"challenge")
        m_lastRefusal += QStringLiteral(": only with an administrator's password");
    return false;
}

bool LinuxPower::callManager(const QString& method, const QVariantList& args) {
    const QDBusMessage reply = callMethod(m_bus, kLogin, kLoginPath, kLoginManager, method, args);
    if (succeeded(reply)) return true;
    m_lastRefusal = QStringLiteral("logind refuses %1 (%2: %3)").arg(method, reply.errorName(), reply.errorMessage());
    return false;
}

bool LinuxPower::hibernateAllowed() { return can(QStringLiteral("CanHibernate")); }

bool LinuxPower::suspendAllowed() { return can(QStringLiteral("CanSuspend")); }

bool LinuxPower::setSuspendState(bool hibernate) {
    if (!mayAct(hibernate ? "hibernate" : "suspend")) return false;
    if (m_dryRun) {
        std::printf("power: %s (dry run: back after %d s)\n", hibernate ? "hibernate" : "suspend",
                    m_dryRunSleep_ms / 1000);
        std::fflush(stdout);
        // As in a real sleep, nothing of the program runs until the wake-up.
        QThread::msleep(static_cast<unsigned long>(m_dryRunSleep_ms));
        return true;
    }

    // logind answers the call at once and announces the sleep and the wake-up with PrepareForSleep.
    // The wait takes only those announcements from the event queue, so that nothing else of the
    // program runs before the call returns, as on a machine where the call itself sleeps.
    bool asleep = false;
    bool awake = false;
    DBusSignal prepare(
        m_bus, kLogin, kLoginPath, kLoginManager, QStringLiteral("PrepareForSleep"), [&](const QDBusMessage& message) {
            const bool start = !message.arguments().isEmpty() && message.arguments().constFirst().toBool();
            (start ? asleep : awake) = true;
        });
    if (!prepare.isConnected()) {
        m_lastRefusal = QStringLiteral("logind's announcements of a sleep cannot be followed");
        return false;
    }
    if (!callManager(hibernate ? QStringLiteral("Hibernate") : QStringLiteral("Suspend"), {false})) return false;
    // A sleep that never starts (an inhibitor, a failing sleep job) is a refusal; once it has
    // started, the wait lasts until the machine is back, however long it slept.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::sendPostedEvents(&prepare);
        if (awake) return true;
        if (!asleep && waited.hasExpired(m_sleepStartTimeout_ms)) {
            m_lastRefusal = QStringLiteral("logind accepted the %1 request but no sleep began within %2 ms")
                                .arg(QLatin1String(hibernate ? "hibernate" : "suspend"))
                                .arg(m_sleepStartTimeout_ms);
            qCDebug(lcLinux, "%s", qUtf8Printable(m_lastRefusal));
            return false;
        }
        QThread::msleep(kAnnouncementPoll_ms);
    }
}

bool LinuxPower::callSession(const QString& method) {
    const QString path = m_sessions.ownPath();
    return !path.isEmpty() && succeeded(callMethod(m_bus, kLogin, path, kSession, method));
}

void LinuxPower::lockWorkStation() {
    if (!mayAct("lock") || dryRun("lock")) return;
    if (!callSession(QStringLiteral("Lock"))) callManager(QStringLiteral("LockSessions"));
}

bool LinuxPower::exitWindows(unsigned flags) {
    switch (flags) {
        case platform::ExitLogOff:
            if (!mayAct("logoff")) return false;
            if (dryRunGoingDown("logoff")) return true;
            return callSession(QStringLiteral("Terminate"));
        case platform::ExitReboot:
            if (!mayAct("reboot")) return false;
            if (dryRunGoingDown("reboot")) return true;
            return callManager(QStringLiteral("Reboot"), {false});
        case platform::ExitForcedPowerOff:
            if (!mayAct("poweroff")) return false;
            if (dryRunGoingDown("poweroff")) return true;
            return callManager(QStringLiteral("PowerOff"), {false});
        default:
            return false;
    }
}

// logind decides who may power off; there is no privilege for the process to enable.
void LinuxPower::enableShutdownPrivilege() { m_system.setLastError(0); }

void LinuxPower::shutdownNow() {
    if (!mayAct("shutdown-now")) return;
    if (dryRunGoingDown("shutdown-now")) return;
    callManager(QStringLiteral("PowerOff"), {false});
}

}  // namespace linuxbackend
