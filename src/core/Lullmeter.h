#pragma once
// The hidden main window of the main program. Its load handler does the whole start-up; its timers
// carry the scheduler; it owns the tray icon and menu and the power actions.
//
// Public are the procedures that other windows and modules call, the timers that they arm and
// stop, and the window's controls and tray menu. Everything else is the window's own; unit tests
// reach it through the registry ("Lullmeter.<field>", the timers and menu items by name) or
// through LullmeterTestSeam (tests/unit/core/LullmeterTestSeam.h).

#include "core/DOSCONVERT.h"
#include "platform/ServiceControl.h"
#include "runtime/Form.h"
#include "runtime/LazyControl.h"
#include "runtime/Menu.h"
#include "runtime/Registrations.h"
#include "runtime/Runtime.h"
#include "runtime/Timer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace core {

class Lullmeter : public rt::Form, public platform::ServiceEvents {
    Q_OBJECT
public:
    Lullmeter();
    ~Lullmeter() override;

    // Load (the whole start-up) and unload (the tray icon goes), run by the form's holder.
    void Form_Load();
    void Form_Unload();

    // The tray menu's commands disabled and enabled again: by the console, the maintenance and the
    // infection report while they run.
    void MENOFF();
    void MENON();
    // The notice bar back at the top of the screen (the activity poll, on any activity).
    void ENERGYTOP();
    // Installs the service (the agreement window's "Continue").
    void FIRSTSTART();
    // Starts a command line in the window style ShellWindowStyle and waits until its process ends
    // or a step watchdog fires (the maintenance steps).
    void WaitFor(const QString& lsFilePath);

    // Timers, all stopped when the window is created. Besides the window itself, the console arms
    // Timer1, the infection report Timer13, the maintenance the watchdogs Timer17, Timer21 and
    // Timer22, and the shutdown menu Timer19 and Timer20 (stopping the scheduler's while it is up).
    RT_FORM_TIMER(Timer);
    RT_FORM_TIMER(Timer1);
    RT_FORM_TIMER(Timer2);
    RT_FORM_TIMER(Timer3);
    RT_FORM_TIMER(Timer6);
    RT_FORM_TIMER(Timer9);
    RT_FORM_TIMER(Timer11);
    RT_FORM_TIMER(Timer12);
    RT_FORM_TIMER(Timer13);
    RT_FORM_TIMER(Timer16);
    RT_FORM_TIMER(Timer17);
    RT_FORM_TIMER(Timer18);
    RT_FORM_TIMER(Timer19);
    RT_FORM_TIMER(Timer20);
    RT_FORM_TIMER(Timer21);
    RT_FORM_TIMER(Timer22);

    // Hidden controls: the wake-armed devices, whether hibernate and standby are possible (the
    // buttons' enabled flags), and the lists of the shutdown-dialog and Zone Alarm walks.
    // Each is made on its first use: the window is never shown, and a text box made at the start
    // would load the font system for nothing.
    rt::LazyControl<QLineEdit> Text1{*this, "Text1"};
    rt::LazyControl<QLineEdit> Text2{*this, "Text2"};
    rt::LazyControl<QLineEdit> Text3{*this, "Text3"};
    rt::LazyControl<QLineEdit> Text4{*this, "Text4"};
    rt::LazyControl<QLineEdit> Text5{*this, "Text5"};
    rt::LazyControl<QPushButton> cmdHibernate{*this, "cmdHibernate", hiddenButton("Hibernate Now")};
    rt::LazyControl<QPushButton> cmdSuspend{*this, "cmdSuspend", hiddenButton("Suspend Now")};
    rt::LazyControl<QListWidget> SHUTTING{*this, "SHUTTING"};
    rt::LazyControl<QListWidget> ZA1{*this, "ZA1"};
    rt::LazyControl<QListWidget> ZA2{*this, "ZA2"};

    // The console runner whose events this window handles: the start-up's, then each CA sweep's,
    // which puts a new one here (the maintenance).
    std::unique_ptr<DOSCONVERT> objDOS;

    // The tray pop-up menu "Common Tasks".
    rt::Menu mnucommon;
    rt::MenuItem* CONFIG1;
    rt::MenuItem* VWAEL;
    rt::MenuItem* DS;
    rt::MenuItem* SHUTDOWN1;
    rt::MenuItem* HIBER;
    rt::MenuItem* RPCM;
    rt::MenuItem* RPCMS;
    rt::MenuItem* VER;

protected:
    // The close is never refused; the icon goes with the window.
    void closeEvent(QCloseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend struct LullmeterTestSeam;

    static std::function<QPushButton*(rt::Form&)> hiddenButton(const char* caption);

    // Start-up and command line (LullmeterStartup.cpp).
    void disarmWakeDevices();
    void objDOS_ReceiveOutputs(QString& CommandOutputs);
    bool handleCommandLine();
    // One error entry when the settings database cannot be opened at start-up.
    void reportUnusableStore();
    void normalStart();
    void RESETFACTORY();
    // Arms the heartbeat from the service setting "TimerInterval". A value that is no 16-bit whole
    // number of milliseconds leaves it stopped: false, with the error that the value raises.
    bool armHeartbeat(rt::Error* error = nullptr);
    void Timer_Timer();

    // Service control events.
    void serviceStart(bool& success) override;
    void serviceStop() override;
    void servicePause(bool& success) override;
    void serviceContinue(bool& success) override;
    void serviceControl(int code) override;

    // Tray icon and menu (LullmeterTray.cpp).
    void buildMenu();
    void CreateIcon();
    void ONIcon();
    void OFFIcon();
    void DeleteIcon();
    void trayMouse(int mouseMessage);

    // Tray menu commands (LullmeterTrayCommands.cpp).
    void CONFIG1_Click();
    void VWAEL_Click();
    void SHUTDOWN1_Click();
    void RPCM_Click();
    void RPCMS_Click();
    void MAINT_SHUTDOWN();

    // Schedule check, countdown, activity poll and delay (LullmeterSchedule.cpp).
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void DS_Click();
    void Timer12_Timer();
    void ENERGYCENTRE();

    // Processor load (LullmeterCpu.cpp).
    void FIRST_initCPU();
    void processorSample();
    void initCPU();
    void CHECKCPU();
    void Timer11_Timer();

    // Energy-save sequence and power actions (LullmeterPower.cpp).
    void SHUT1();
    void CHECK_POWERSTATE();
    void GETSHUTDOWNPRIV();
    void FORCESHUTDOWN();
    void FORCELOGOUT();
    void cmdHibernate_Click();
    void cmdSuspend_Click();
    void goToSleep(bool hibernate);
    void HIBER_Click();

    // The shutdown-dialog watcher and its re-arm rule: armed when the option is on and the console
    // is not requested (LullmeterShutdownWatch.cpp).
    void Timer18_Timer();
    void rearmShutdownWatch();
    // The replacement shutdown dialog: the backdrop that the watcher's catch loads, the menu's
    // choice carried out, the menu cancelled (LullmeterShutdownMenu.cpp).
    void loadShutdownBackdrop();
    void Timer19_Timer();
    void Timer20_Timer();
    // After a cancelled menu: the watcher again, and the schedule check or the running delay.
    void resumeAfterShutdownMenu();

    // The step watchdogs (LullmeterWait.cpp).
    void Timer17_Timer();
    void Timer21_Timer();
    void Timer22_Timer();

    // The infection report's load and unload (LullmeterReport.cpp).
    void Timer16_Timer();
    void Timer13_Timer();

    // Installation and removal of the service (LullmeterInstall.cpp).
    void Timer9_Timer();
    void Timer6_Timer();
    // Shows a step on the notice bar. Where it shows on no screen, the administrator who gave the
    // switch reads the step on standard error, each new text once.
    void showServiceStep(const QString& text);

    // Fields.
    qint16 ServiceTicks = 0;
    qint32 UserDelaySeconds = 0;
    qint64 CpuQuery = 0;
    qint64 CpuCounter = 0;
    qint32 LowCpuSeconds = 0;
    qint32 CpuWatchSeconds = 0;
    // Why the last capability check found neither sleep state allowed, in the platform's words
    // ("" where it gives none): the reason of the energy save's failure entry.
    QString m_noSleepReason;
    QString m_lastSaidStep;  // the service step last said on standard error

    // The fields and menu items reachable by name, removed with the window.
    rt::Registrations m_registered;
};

// The program's title, used by its message boxes.
QString programTitle();
// Says a line as the program's own ("lullmeter: ...") on standard error, where whoever started it
// from a terminal or a script reads it.
void sayOnStandardError(const QString& line);

}  // namespace core
