// The commands of the tray menu: the console, the event viewer, the power-off, and the maintenance
// with or without the power-off after it.

#include "common/LogEvent.h"
#include "core/AdministrationConsole.h"
#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/MaintenanceRunner.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "runtime/Runtime.h"

namespace core {

// Setting ConsoleRequested to 1 keeps rearmShutdownWatch from restarting Timer18 while the console
// is requested; the menu is left disabled here.
void Lullmeter::CONFIG1_Click() {
    MENOFF();
    state().RequestMode = RequestConsole;
    state().ConsoleRequested = 1;
    for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer18}) timer->setInterval(0);
    administrationConsole().loadLogin();
}

// SystemDir comes from GetSystemDir in Form_Load; this command leaves the menu enabled.
void Lullmeter::VWAEL_Click() {
    platform::get().processes->start(
        QStringLiteral("mmc ") + state().SystemDir + QStringLiteral("\\eventvwr.msc /application"),
        platform::StyleNormalFocus);
}

void Lullmeter::SHUTDOWN1_Click() {
    MENOFF();
    common::LogEvent(platform::EventSuccess, common::EventIdGeneral,
                     QStringLiteral("Lullmeter Manual Shutdown Started"));
    // The privilege is taken before the forced power-off is requested; the menu stays disabled.
    GETSHUTDOWNPRIV();
    platform::get().power->exitWindows(platform::ExitForcedPowerOff);
}

void Lullmeter::RPCM_Click() {
    MENOFF();
    if (rt::MsgBox(QStringLiteral("Are you sure you wish to  [RUN MAINTENANCE NOW]  on this PC"), rt::Buttons::YesNo,
                   rt::Icon::None, programTitle()) != rt::Answer::Yes) {
        // A "No" puts the menu back, and nothing else has changed.
        MENON();
        return;
    }
    if (state().EnergyBarLoaded == 1) forms().ENERGYDISPLAY.unload();
    // The maintenance runner expects the scheduler's timers to be stopped before its sequence
    // starts.
    for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer18}) timer->setInterval(0);
    rt::DoEvents();
    maintenanceRunner().runSequence();
    rt::DoEvents();
    // Timer18 comes back only when the shutdown dialog is replaced and no console is requested,
    // while Timer1 always restarts; Timer2 and Timer3 stay stopped.
    rearmShutdownWatch();
    Timer1.setInterval(kScheduleCheck_ms);
    maintenanceRunner().loadVirusWarn();
    MENON();
}

void Lullmeter::RPCMS_Click() {
    MENOFF();
    if (rt::MsgBox(QStringLiteral("Are you sure you wish to  [RUN MAINTENANCE NOW & SHUTDOWN]  on this PC"),
                   rt::Buttons::YesNo, rt::Icon::None, programTitle()) != rt::Answer::Yes) {
        MENON();
        return;
    }
    MAINT_SHUTDOWN();
    // Runs after MAINT_SHUTDOWN has requested the power-off, under the same conditions as in
    // RPCM_Click.
    rearmShutdownWatch();
}

// Unlike RPCM_Click, it also stops Timer11, disables DS and locks the workstation before the
// sequence, then gives Timer1 the after-power-off interval before FORCESHUTDOWN.
void Lullmeter::MAINT_SHUTDOWN() {
    MENOFF();
    state().RequestMode = RequestMaintenanceThenPowerOff;
    for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer11, &Timer18}) timer->setInterval(0);
    DS->enabled = false;
    if (state().EnergyBarLoaded == 1) forms().ENERGYDISPLAY.unload();
    rt::DoEvents();
    platform::get().power->lockWorkStation();
    rt::DoEvents();
    maintenanceRunner().runSequence();
    common::LogEvent(platform::EventSuccess, common::EventIdGeneral,
                     QStringLiteral("Lullmeter Manual Shutdown Started"));
    Timer1.setInterval(kAfterPowerOffRequest_ms);
    FORCESHUTDOWN();
}

}  // namespace core
