#pragma once
// Power and session: capability checks, suspend and hibernate, lock, log-off, restart, power-off.

#include <QString>

namespace platform {

// The flags of an exit-windows request.
enum ExitWindowsFlags : unsigned { ExitLogOff = 0, ExitReboot = 2, ExitForcedPowerOff = 12 };

class Power {
public:
    virtual ~Power() = default;

    virtual bool hibernateAllowed() = 0;  // IsPwrHibernateAllowed
    virtual bool suspendAllowed() = 0;    // IsPwrSuspendAllowed

    // SetSuspendState with wake events disabled. Returns true after the machine has slept and woken
    // up again, false when the system refuses (at once, or because the sleep never begins).
    // The call blocks the program as Sleep does: while the request is pending no timer ticks and no
    // window or user-input event is handled. Afterwards every timer that fell due meanwhile ticks
    // once and input that arrived meanwhile is handled in its turn.
    virtual bool setSuspendState(bool hibernate) = 0;

    virtual void lockWorkStation() = 0;

    // ExitWindowsEx with one of ExitWindowsFlags. Returns whether the request
    // was accepted; on a request that takes effect the process may end inside the call.
    virtual bool exitWindows(unsigned flags) = 0;

    // Enables the shutdown privilege of the process; sets the thread's last error (System).
    virtual void enableShutdownPrivilege() = 0;

    // Immediate power-off without asking programs to close (NtShutdownSystem).
    virtual void shutdownNow() = 0;

    // Why the last capability check said no, or the last request was refused or failed, in the
    // platform's words; empty where the platform gives no reason.
    virtual QString lastRefusal() const { return {}; }
};

}  // namespace platform
