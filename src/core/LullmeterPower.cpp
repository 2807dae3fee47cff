// The energy-save sequence at the end of a countdown, and the power actions: capability check,
// shutdown privilege, immediate power-off, log-off, hibernate and standby.

#include "common/DateText.h"
#include "common/LogEvent.h"
#include "core/CoreForms.h"
#include "core/FILEIO.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/MaintenanceRunner.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "runtime/Pause.h"
#include "runtime/Runtime.h"
#include "store/ACCDATA.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace core {

namespace {
// Caption of the companion window that SHUT1 closes before it tests whether a user is logged on.
const QString kCompanionTitle = QStringLiteral("Lullmate");
const QString kPleaseWait = QStringLiteral("Please Wait, Energy Save");
const QString kNotRequired =
    QStringLiteral("Lullmeter, Maintenance not required, already executed within the last 12 Hours");

// Starts a command line with no visible window; the power-setting commands below use it.
void startHidden(const QString& commandLine) { platform::get().processes->start(commandLine, platform::StyleHidden); }
}  // namespace

void Lullmeter::SHUT1() {
    auto& s = state();
    Timer3.setInterval(0);
    Timer2.setInterval(0);
    Timer1.setInterval(0);
    QString errorText;
    try {
        // The delay button is disabled and hibernation switched on before the capability check, so
        // CHECK_POWERSTATE judges the setting as it is after that command.
        DS->enabled = false;
        startHidden(QStringLiteral("powercfg.exe /hibernate on"));
        ENERGYTOP();
        forms().ENERGYDISPLAY.get().Text1->setText(kPleaseWait);
        store::ACCDATA::READOPTIONS();
        rt::DoEvents();
        rt::Sleep(1000);
        rt::DoEvents();
        // Decides which of cmdHibernate and cmdSuspend are enabled; the user branch below reads
        // those flags to choose its action.
        CHECK_POWERSTATE();
        forms().ENERGYDISPLAY.unload();
        rt::DoEvents();
        maintenanceRunner().CheckMaintRecent();
        // Cleared just before the companion window is closed, so the test below sees only what
        // that close leaves in it.
        s.UserLoggedOn = 0;
        forms().checkwindow.get().CloseWindow(kCompanionTitle);

        if (s.UserLoggedOn == 0) {
            // MaintenanceRecent comes from CheckMaintRecent above; nonzero means the tasks are
            // skipped and only logged as not required.
            if (s.MaintenanceRecent == 0)
                maintenanceRunner().runSequence();
            else
                common::LogEvent(platform::EventError, common::EventIdGeneral, kNotRequired);
            common::LogEvent(platform::EventSuccess, common::EventIdGeneral, QStringLiteral("Lullmeter, PC Shutdown"));
            MENOFF();
            GETSHUTDOWNPRIV();
            FORCESHUTDOWN();
            // The power-off did not take effect: the scheduler must not stay stopped for good; it
            // resumes as after the manual shutdown.
            MENON();
            Timer1.setInterval(kAfterPowerOffRequest_ms);
            return;
        }

        // A missing logged-user file throws and ends in the error entry below with its
        // description; an empty file is not read, so LoggedOnUserName keeps whatever it held.
        const QFileInfo userFile(platform::get().files->hostPath(loggedUserFilePath()));
        if (!userFile.exists()) throw rt::Error{rt::kErrorFileNotFound, QStringLiteral("File not found")};
        if (userFile.size() > 0) ReadLoggedUser();
        if (!s.LoggedOnUserName.isEmpty())
            common::LogEvent(platform::EventError, common::EventIdGeneral,
                             QStringLiteral("Lullmeter, PC Left logged in by ") + s.LoggedOnUserName);
        // The session is locked before the maintenance tasks run.
        platform::get().power->lockWorkStation();
        rt::DoEvents();
        if (s.MaintenanceRecent == 0) {
            common::LogEvent(platform::EventSuccess, common::EventIdGeneral,
                             QStringLiteral("Lullmeter, Executing User Defined Maintenance Tasks"));
            maintenanceRunner().runSequence();
            common::LogEvent(platform::EventSuccess, common::EventIdGeneral,
                             QStringLiteral("Lullmeter, Completed User Defined Maintenance Tasks"));
        } else {
            common::LogEvent(platform::EventError, common::EventIdGeneral, kNotRequired);
        }
        // Hibernate is preferred over standby; either action returns here, and goToSleep restarts
        // the schedule check after a wake-up or a refused standby.
        if (cmdHibernate->isEnabled()) {
            common::LogEvent(platform::EventSuccess, common::EventIdGeneral,
                             QStringLiteral("Lullmeter, Hibernating PC"));
            cmdHibernate_Click();
            return;
        }
        if (cmdSuspend->isEnabled()) {
            common::LogEvent(platform::EventSuccess, common::EventIdGeneral, QStringLiteral("Lullmeter, Standby PC"));
            cmdSuspend_Click();
            return;
        }
        // Neither sleep is allowed: the entry ends with the refusals collected by
        // CHECK_POWERSTATE, which are empty when the platform gave no reason.
        errorText = m_noSleepReason;
    } catch (const rt::Error& error) {
        errorText = error.description;
    }
    common::LogEvent(platform::EventError, common::EventIdGeneral,
                     QStringLiteral("Lullmeter, Error T3. Failed to enter Energy Save - ") + errorText);
    // Both failure endings, thrown or not, resume the ordinary schedule check.
    Timer1.setInterval(kScheduleCheck_ms);
}

void Lullmeter::CHECK_POWERSTATE() {
    platform::Power& power = *platform::get().power;
    QStringList refusals;
    // Each refusal reason is read right after its own query, before the next query can replace it.
    // Example: both refused with reasons A and B gives "A; B"; a refusal that gives no reason adds
    // nothing; both allowed gives an empty text.
    const auto allowed = [&](bool yes) {
        if (!yes && !power.lastRefusal().isEmpty()) refusals << power.lastRefusal();
        return yes;
    };
    cmdHibernate->setEnabled(allowed(power.hibernateAllowed()));
    cmdSuspend->setEnabled(allowed(power.suspendAllowed()));
    m_noSleepReason = refusals.join(QStringLiteral("; "));
}

void Lullmeter::GETSHUTDOWNPRIV() {
    // The last error is cleared first, so a caller that tests it afterwards sees only what the
    // privilege request set.
    platform::get().system->setLastError(0);
    platform::get().power->enableShutdownPrivilege();
}

void Lullmeter::FORCESHUTDOWN() { platform::get().power->shutdownNow(); }

void Lullmeter::FORCELOGOUT() {
    auto* system = platform::get().system;
    GETSHUTDOWNPRIV();
    // Failures are only logged; the log-off request is made whether or not the privilege was
    // granted.
    if (system->lastError() != 0)
        common::LogEvent(
            platform::EventError, common::EventIdGeneral,
            QStringLiteral("Lullmeter, Permission to Logoff Failed, error ") + QString::number(system->lastError()));
    platform::get().power->exitWindows(platform::ExitLogOff);
    if (system->lastError() != 0)
        common::LogEvent(
            platform::EventError, common::EventIdGeneral,
            QStringLiteral("Lullmeter, Permission to Logoff Failed error") + QString::number(system->lastError()));
}

namespace {
// Pairs the argument passed to setSuspendState with the opening of the entry logged when that
// request is refused.
struct SleepVariant {
    bool hibernate;
    const char* refusedEntry;
};
constexpr SleepVariant kHibernate{true, "Lullmeter Failed to Hibernate - "};
constexpr SleepVariant kStandby{false, "Lullmeter Failed to Standby - "};
}  // namespace

void Lullmeter::cmdHibernate_Click() { goToSleep(kHibernate.hibernate); }

void Lullmeter::cmdSuspend_Click() { goToSleep(kStandby.hibernate); }

void Lullmeter::goToSleep(bool hibernate) {
    const SleepVariant& variant = hibernate ? kHibernate : kStandby;
    auto& s = state();
    rt::PAUSE();
    // The six listed timers are stopped, so none of them ticks while the machine sleeps or in the
    // moment it wakes.
    for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer11, &Timer20, &Timer18}) timer->setInterval(0);
    // True means the machine went to sleep and has come back; false means the request was refused.
    const bool woken = platform::get().power->setSuspendState(variant.hibernate);
    if (woken) {
        common::LogEvent(platform::EventWarning, common::EventIdGeneral,
                         QStringLiteral("Lullmeter, PC has been Powered UP @ ") + common::nowDateTimeText());
        // After the wake-up, hibernation is switched off again, the schedule check restarts and
        // the countdown and clock start from zero.
        startHidden(QStringLiteral("powercfg.exe /hibernate off"));
        Timer1.setInterval(kScheduleCheck_ms);
        s.CountdownSeconds = 0;
        s.ClockSeconds = 0;
        s.ClockMinutes = 0;
        return;
    }
    // A refused request is no run-time failure: the entry ends with the platform's reason, where it
    // gives one.
    common::LogEvent(platform::EventError, common::EventIdGeneral,
                     QLatin1String(variant.refusedEntry) + platform::get().power->lastRefusal());
    // A refused hibernate falls back to one standby attempt; a refused standby ends by resuming
    // the schedule check, so the fallback happens at most once.
    if (variant.hibernate)
        cmdSuspend_Click();
    else
        Timer1.setInterval(kScheduleCheck_ms);
}

void Lullmeter::HIBER_Click() {
    auto& s = state();
    // The manual path: clears the countdown and clock, locks the session, pauses pause_ms, logs
    // entry and then calls the sleep action.
    auto manual = [&](int pause_ms, const char* entry, void (Lullmeter::*action)()) {
        s.CountdownSeconds = 0;
        s.ClockSeconds = 0;
        s.ClockMinutes = 0;
        platform::get().power->lockWorkStation();
        rt::DoEvents();
        rt::Sleep(pause_ms);
        rt::DoEvents();
        common::LogEvent(platform::EventSuccess, common::EventIdGeneral, QLatin1String(entry));
        (this->*action)();
    };
    startHidden(QStringLiteral("powercfg.exe /hibernate on"));
    MENOFF();
    s.CountdownSeconds = 0;
    ENERGYTOP();
    forms().ENERGYDISPLAY.get().Text1->setText(kPleaseWait);
    rt::DoEvents();
    rt::Sleep(1000);
    rt::DoEvents();
    CHECK_POWERSTATE();
    forms().ENERGYDISPLAY.unload();
    // Hibernate is tried first with a one-second pause, standby with a two-second pause; with
    // neither allowed, only an error entry is written and no timer is rearmed here.
    if (cmdHibernate->isEnabled())
        manual(1000, "Lullmeter, Manually Hibernating PC", &Lullmeter::cmdHibernate_Click);
    else if (cmdSuspend->isEnabled())
        manual(2000, "Lullmeter, Manually Standby PC", &Lullmeter::cmdSuspend_Click);
    else
        common::LogEvent(platform::EventError, common::EventIdGeneral,
                         QStringLiteral("Lullmeter, Failed to enter Energy Save"));
    // The command is over (after the wake-up or a refusal): its menu comes back.
    MENON();
}

}  // namespace core
