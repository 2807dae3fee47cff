// The tray icon and its pop-up menu "Common Tasks".

#include "common/LogEvent.h"
#include "core/AdministrationConsole.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/MaintenanceRunner.h"
#include "platform/Platform.h"
#include "runtime/ErrorScope.h"

namespace core {

namespace {
const QString kNormalTip = QStringLiteral("Lullmeter");
const QString kEnergySaveTip = QStringLiteral("EnergySave");
}  // namespace

// Every icon operation ignores its failure: a missing notification area only means no icon, and
// adding an icon that exists fails harmlessly (the schedule check repeats it every second).
void Lullmeter::CreateIcon() { platform::get().tray->add(platform::TrayPicture::Normal, kNormalTip); }

void Lullmeter::ONIcon() { platform::get().tray->modify(platform::TrayPicture::Normal, kNormalTip); }

void Lullmeter::OFFIcon() { platform::get().tray->modify(platform::TrayPicture::EnergySave, kEnergySaveTip); }

void Lullmeter::DeleteIcon() { platform::get().tray->remove(); }

void Lullmeter::MENOFF() {
    for (rt::MenuItem* item : {CONFIG1, SHUTDOWN1, HIBER, RPCM, RPCMS}) item->enabled = false;
}

void Lullmeter::MENON() {
    for (rt::MenuItem* item : {CONFIG1, SHUTDOWN1, HIBER, RPCM, RPCMS}) item->enabled = true;
}

void Lullmeter::trayMouse(int mouseMessage) {
    rt::ignoreErrors([&] {
        if (mouseMessage == platform::kLeftButtonDown || mouseMessage == platform::kRightButtonDown)
            platform::get().tray->popupMenu(mnucommon);
    });
}

}  // namespace core

// The commands of the tray menu.

#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/SharedState.h"
#include "store/Settings.h"

#include <QCloseEvent>

namespace core {

namespace {}  // namespace

void Lullmeter::rearmShutdownWatch() {
    if (store::settings().ReplaceShutdownDialog == 1 && state().ConsoleRequested == 0)
        Timer18.setInterval(kShutdownWatch_ms);
}

void Lullmeter::Form_Unload() {
    rt::ignoreErrors([&] { DeleteIcon(); });
}

void Lullmeter::closeEvent(QCloseEvent* event) {
    rt::ignoreErrors([&] { DeleteIcon(); });
    event->accept();
}

void Lullmeter::focusOutEvent(QFocusEvent* event) {
    hide();
    rt::Form::focusOutEvent(event);
}

void Lullmeter::CONFIG1_Click() {
    rt::ignoreErrors([&] {
        MENOFF();
        state().RequestMode = 1;
        state().ConsoleRequested = 1;
        for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer18}) timer->setInterval(0);
        administrationConsole().loadLogin();
    });
}

void Lullmeter::VWAEL_Click() {
    rt::ignoreErrors([&] {
        platform::get().processes->start(
            QStringLiteral("mmc ") + state().SystemDir + QStringLiteral("\\eventvwr.msc /application"),
            platform::StyleNormalFocus);
    });
}

void Lullmeter::SHUTDOWN1_Click() {
    MENOFF();
    common::LogEvent(0, 110, QStringLiteral("Lullmeter Manual Shutdown Started"));
    GETSHUTDOWNPRIV();
    platform::get().power->exitWindows(12);
}

void Lullmeter::RPCM_Click() {
    MENOFF();
    if (rt::MsgBox(QStringLiteral("Are you sure you wish to  [RUN MAINTENANCE NOW]  on this PC"), rt::Buttons::YesNo,
                   rt::Icon::None, programTitle()) != rt::Answer::Yes) {
        MENON();
        return;
    }
    if (state().EnergyBarLoaded == 1) forms().ENERGYDISPLAY.unload();
    for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer18}) timer->setInterval(0);
    rt::DoEvents();
    maintenanceRunner().runSequence();
    rt::DoEvents();
    rearmShutdownWatch();
    Timer1.setInterval(kScheduleCheck_ms);
    maintenanceRunner().loadVirusWarn();
    MENON();
}

void Lullmeter::RPCMS_Click() {
    rt::ignoreErrors([&] {
        MENOFF();
        if (rt::MsgBox(QStringLiteral("Are you sure you wish to  [RUN MAINTENANCE NOW & SHUTDOWN]  on this PC"),
                       rt::Buttons::YesNo, rt::Icon::None, programTitle()) != rt::Answer::Yes) {
            MENON();
            return;
        }
        rt::ignoreErrors([&] { MAINT_SHUTDOWN(); });
        rearmShutdownWatch();
    });
}

void Lullmeter::MAINT_SHUTDOWN() {
    MENOFF();
    state().RequestMode = 5;
    for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer11, &Timer18}) timer->setInterval(0);
    DS->enabled = false;
    if (state().EnergyBarLoaded == 1) forms().ENERGYDISPLAY.unload();
    rt::DoEvents();
    platform::get().power->lockWorkStation();
    rt::DoEvents();
    maintenanceRunner().runSequence();
    common::LogEvent(0, 110, QStringLiteral("Lullmeter Manual Shutdown Started"));
    Timer1.setInterval(kAfterPowerOffRequest_ms);
    FORCESHUTDOWN();
}

void Lullmeter::Timer13_Timer() {
    rt::ignoreErrors([&] {
        if (Timer13.interval() == 0) return;
        Timer13.setInterval(0);
        maintenanceRunner().unloadVirusWarn();
    });
}

}  // namespace core
