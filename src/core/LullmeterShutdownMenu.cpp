// The replacement shutdown dialog seen from the main window: the backdrop that the watcher's catch
// loads, the menu's choice carried out (Timer19) and the menu cancelled (Timer20).

#include "common/LogEvent.h"
#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "core/ShutdownChoices.h"
#include "platform/Platform.h"
#include "platform/Power.h"

#include <QPushButton>

namespace core {

namespace {
constexpr int kBeforeSleep_ms = 1000;

void unloadNoticeBar() {
    if (state().EnergyBarLoaded == 1) forms().ENERGYDISPLAY.unload();
}
}  // namespace

void Lullmeter::loadShutdownBackdrop() { forms().PCDOWN.get(); }

void Lullmeter::Timer19_Timer() {
    for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer11, &Timer20, &Timer18}) timer->setInterval(0);
    forms().PCDOWN.unload();
    DS->enabled = false;
    if (Timer19.interval() == 0) return;

    QString text;
    if (auto* menu = forms().PCDOWNcmd.ifLoaded()) text = menu->Combo1->currentText();
    const ShutdownChoiceText* entry = shutdownChoiceByText(text);

    // The menu goes while Timer19 is still armed, so that its unload does not arm the cancel.
    forms().PCDOWNcmd.unload();
    if (entry && entry->choice == ShutdownChoice::Shutdown) Timer1.setInterval(kScheduleCheck_ms);
    rt::DoEvents();
    Timer19.setInterval(0);

    auto log = [](platform::EventType type, const char* message) {
        common::LogEvent(type, common::EventIdGeneral, QLatin1String(message));
    };

    if (!entry) {
        // A text that is none of the choices (pasted with the mouse) chooses nothing: the menu has
        // gone, and the program goes back to what it did before, as after "Cancel".
        resumeAfterShutdownMenu();
        return;
    }
    switch (entry->choice) {
        case ShutdownChoice::Restart:
            MENOFF();
            for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3}) timer->setInterval(0);
            unloadNoticeBar();
            rt::DoEvents();
            log(platform::EventSuccess, "Lullmeter Manual Reboot Started");
            Timer1.setInterval(kAfterRestartRequest_ms);
            rearmShutdownWatch();
            GETSHUTDOWNPRIV();
            platform::get().power->exitWindows(platform::ExitReboot);
            break;
        case ShutdownChoice::MaintenanceAndShutdown:
            MAINT_SHUTDOWN();
            rearmShutdownWatch();
            break;
        case ShutdownChoice::Shutdown:
            MENOFF();
            unloadNoticeBar();
            log(platform::EventSuccess, "Lullmeter Manual Shutdown Started");
            Timer1.setInterval(kAfterPowerOffRequest_ms);
            rearmShutdownWatch();
            GETSHUTDOWNPRIV();
            platform::get().power->exitWindows(platform::ExitForcedPowerOff);
            break;
        case ShutdownChoice::Hibernate: {
            unloadNoticeBar();
            CHECK_POWERSTATE();
            auto sleepNow = [&](const char* entryText, void (Lullmeter::*action)()) {
                auto& s = state();
                s.CountdownSeconds = 0;
                s.ClockSeconds = 0;
                s.ClockMinutes = 0;
                MENOFF();
                platform::get().power->lockWorkStation();
                rt::DoEvents();
                rt::Sleep(kBeforeSleep_ms);
                rt::DoEvents();
                log(platform::EventSuccess, entryText);
                rearmShutdownWatch();
                (this->*action)();
                // Back from the sleep (or refused): the tray menu is the user's again.
                MENON();
            };
            if (cmdHibernate->isEnabled()) {
                sleepNow("Lullmeter, Manually Hibernating PC", &Lullmeter::cmdHibernate_Click);
            } else if (cmdSuspend->isEnabled()) {
                sleepNow("Lullmeter, Manually Suspended PC", &Lullmeter::cmdSuspend_Click);
            } else {
                Timer1.setInterval(kScheduleCheck_ms);
                log(platform::EventError, "Lullmeter, Failed to enter Manual Hibernate or Suspend");
            }
            break;
        }
        case ShutdownChoice::Logoff:
            Timer1.setInterval(kScheduleCheck_ms);
            log(platform::EventSuccess, "Lullmeter, Manual Logoff Started");
            GETSHUTDOWNPRIV();
            FORCELOGOUT();
            rearmShutdownWatch();
            break;
    }
}

void Lullmeter::Timer20_Timer() {
    if (Timer20.interval() == 0) return;
    forms().PCDOWN.unload();
    forms().PCDOWNcmd.unload();
    // The menu's unload armed this timer again.
    Timer20.setInterval(0);
    resumeAfterShutdownMenu();
}

void Lullmeter::resumeAfterShutdownMenu() {
    Timer18.setInterval(kShutdownWatch_ms);
    if (state().UserDelayed == 0)
        Timer1.setInterval(kScheduleCheck_ms);
    else
        Timer12.setInterval(kDelayTick_ms);
}

}  // namespace core
