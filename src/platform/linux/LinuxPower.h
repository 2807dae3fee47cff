#pragma once
#include "platform/Power.h"
#include "platform/linux/LoginSessions.h"

#include <QDBusConnection>
#include <QString>

namespace linuxbackend {

class LinuxSystem;

// Power and session through logind. In dry-run each request is printed as "power: <what>" on
// standard output and nothing happens to the machine: a hibernate or standby returns as after a
// short sleep, a power-off, restart or log-off ends the program as the machine going down would,
// and where logind cannot be reached at all (no bus, no logind) the dry run answers that both sleep
// states are allowed and that nobody else is at the machine.
// An instance whose session is in the background while another user's session is in use, and the
// instance without a session while any user's is, neither locks, sleeps nor powers off the machine;
// nor does either while logind cannot tell which sessions there are.
class LinuxPower : public platform::Power {
public:
    // `sessionId`: the program's login session; nullopt = $XDG_SESSION_ID.
    LinuxPower(const QDBusConnection& systemBus, LinuxSystem& system, bool dryRun,
               std::optional<QString> sessionId = std::nullopt);

    bool hibernateAllowed() override;
    bool suspendAllowed() override;
    bool setSuspendState(bool hibernate) override;
    void lockWorkStation() override;
    bool exitWindows(unsigned flags) override;
    void enableShutdownPrivilege() override;
    void shutdownNow() override;
    QString lastRefusal() const override { return m_lastRefusal; }

    // How long a sleep request may go without logind announcing the sleep before it counts as refused.
    void setSleepStartTimeout(int timeout_ms) { m_sleepStartTimeout_ms = timeout_ms; }
    // How long a dry run's hibernate or standby keeps the program asleep.
    void setDryRunSleep(int sleep_ms) { m_dryRunSleep_ms = sleep_ms; }

private:
    bool can(const QString& method);
    bool callManager(const QString& method, const QVariantList& args = {});
    // Whether the request may go on: false, said in the log (and printed in a dry run), while the
    // machine is in use in another session, or while logind cannot tell whether it is.
    bool mayAct(const char* what);
    bool refuse(const char* what, const QString& why);
    // A dry run's line of its own, printed once.
    static void printOnce(bool& printed, const char* line);
    bool callSession(const QString& method);
    bool dryRun(const char* what);
    // A dry run's power-off, restart or log-off: printed, then the program ends.
    bool dryRunGoingDown(const char* what);

    QDBusConnection m_bus;
    LoginSessions m_sessions;
    LinuxSystem& m_system;
    bool m_dryRun;
    int m_sleepStartTimeout_ms = 60000;
    int m_dryRunSleep_ms = 3000;
    bool m_toldCapabilitiesAssumed = false;
    bool m_toldSessionsAssumed = false;
    QString m_lastRefusal;
};

}  // namespace linuxbackend
