/*
 * Simulated power facility driven by World settings. Each action adds one trace line, a granted
 * suspend or hibernate sleeps in virtual time, and an obeyed power-off ends the program through
 * World::endProgram.
 */
#include "platform/sim/SimPower.h"

#include "platform/sim/SimLog.h"
#include "platform/sim/World.h"
#include "runtime/VirtualRuntime.h"

#include <algorithm>
#include <limits>

namespace sim {

// Refuse still counts as allowed here; only No hides the mode, and a refusal shows up when
// setSuspendState is called.
bool SimPower::hibernateAllowed() { return m_world.hibernate != PowerMode::No; }

bool SimPower::suspendAllowed() { return m_world.suspend != PowerMode::No; }

bool SimPower::setSuspendState(bool hibernate) {
    const PowerMode mode = hibernate ? m_world.hibernate : m_world.suspend;
    const QString line = hibernate ? QStringLiteral("power hibernate") : QStringLiteral("power suspend");
    // No and Refuse both fail with the same trace line; only the debug message tells them apart.
    if (mode != PowerMode::Yes) {
        qCDebug(lcSim, "%s refused: the machine is set up to %s it", hibernate ? "hibernate" : "suspend",
                mode == PowerMode::No ? "not allow" : "refuse");
        m_world.trace.add(line + QStringLiteral(" refused"));
        return false;
    }
    m_world.trace.add(line);
    // The call returns only after the machine has woken up again; a sleep longer than one Sleep
    // can ask for (24 days) is several in a row, with nothing of the program between them.
    for (qint64 left_ms = m_world.powerSleep_ms; left_ms > 0;) {
        // For example, 30 days is 2,592,000,000 ms, which is above the int maximum of
        // 2,147,483,647, so the loop makes two sleeps: that maximum, then 444,516,353.
        const int step_ms = int(std::min<qint64>(left_ms, std::numeric_limits<int>::max()));
        m_world.rt.sleep(step_ms);
        left_ms -= step_ms;
    }
    return true;
}

QString SimPower::lastRefusal() const { return m_world.powerRefusalReason; }

void SimPower::lockWorkStation() { m_world.trace.add(QStringLiteral("lock")); }

bool SimPower::exitWindows(unsigned flags) {
    switch (flags) {
        case platform::ExitForcedPowerOff:
            m_world.trace.add(QStringLiteral("power poweroff"));
            break;
        case platform::ExitReboot:
            m_world.trace.add(QStringLiteral("power reboot"));
            break;
        case platform::ExitLogOff:
            m_world.trace.add(QStringLiteral("power logoff"));
            break;
        default:
            // Any other flag value is traced as its number.
            m_world.trace.add(QStringLiteral("power exitwindows %1").arg(flags));
            break;
    }
    // Returns true whether or not the program is ended.
    if (m_world.powerOffObeyed) m_world.endProgram();
    return true;
}

// Only stores the configured privilege error as the last error; no other state changes.
void SimPower::enableShutdownPrivilege() { m_world.lastError = m_world.privilegeError; }

void SimPower::shutdownNow() {
    m_world.trace.add(QStringLiteral("power shutdown-now"));
    if (m_world.powerOffObeyed) m_world.endProgram();
}

}  // namespace sim
