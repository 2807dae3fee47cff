#pragma once
// The hidden main window of the main program. Its load handler does the whole start-up; its timers
// carry the scheduler; it owns the tray icon and menu and the power actions.

#include "core/DOSCONVERT.h"
#include "platform/ServiceControl.h"
#include "runtime/Form.h"
#include "runtime/Menu.h"
#include "runtime/Timer.h"

#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace core {

class Lullmeter : public rt::Form, public platform::ServiceEvents {
    Q_OBJECT
public:
    Lullmeter();
    ~Lullmeter() override;

    // Start-up and command line.
    void Form_Load();
    void Form_Unload();
    void objDOS_ReceiveOutputs(QString& CommandOutputs);
    void RESETFACTORY();

    // Service control events.
    void serviceStart(bool& success) override;
    void serviceStop() override;
    void servicePause(bool& success) override;
    void serviceContinue(bool& success) override;
    void serviceControl(int code) override;

    // Tray icon and menu.
    void CreateIcon();
    void ONIcon();
    void OFFIcon();
    void DeleteIcon();
    void MENOFF();
    void MENON();
    void trayMouse(int mouseMessage);

    // Tray menu commands.
    void CONFIG1_Click();
    void VWAEL_Click();
    void SHUTDOWN1_Click();
    void RPCM_Click();
    void RPCMS_Click();
    void DS_Click();
    void HIBER_Click();
    void MAINT_SHUTDOWN();

    // Service installation and removal.
    void FIRSTSTART();

    // Notice bar placement.
    void ENERGYTOP();
    void ENERGYCENTRE();

    // Processor load.
    void FIRST_initCPU();
    void processorSample();
    void initCPU();
    void CHECKCPU();

    // Energy-save sequence and power actions.
    void SHUT1();
    void CHECK_POWERSTATE();
    void GETSHUTDOWNPRIV();
    void FORCESHUTDOWN();
    void FORCELOGOUT();
    void cmdHibernate_Click();
    void cmdSuspend_Click();
    void goToSleep(bool hibernate);

    // The re-arm rule of the shutdown-dialog watcher: armed when the option is on and the console
    // is not requested.
    void rearmShutdownWatch();

    // The replacement shutdown dialog: the backdrop that the watcher's catch loads.
    void loadShutdownBackdrop();

    // Waiting for an outside program under a step watchdog.
    void WaitFor(const QString& lsFilePath);

    // Timers, all stopped when the window is created.
    rt::Timer Timer;
    rt::Timer Timer1;
    rt::Timer Timer2;
    rt::Timer Timer3;
    rt::Timer Timer6;
    rt::Timer Timer9;
    rt::Timer Timer11;
    rt::Timer Timer12;
    rt::Timer Timer13;
    rt::Timer Timer16;
    rt::Timer Timer17;
    rt::Timer Timer18;
    rt::Timer Timer19;
    rt::Timer Timer20;
    rt::Timer Timer21;
    rt::Timer Timer22;

    // Hidden controls.
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QPushButton* cmdHibernate;
    QPushButton* cmdSuspend;
    QListWidget* SHUTTING;
    QListWidget* ZA1;
    QListWidget* ZA2;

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

    // The console runner whose events this window handles.
    std::unique_ptr<DOSCONVERT> objDOS;

    // Fields.
    qint16 ServiceTicks = 0;
    qint32 UserDelaySeconds = 0;
    qint64 CpuQuery = 0;
    qint64 CpuCounter = 0;
    qint32 LowCpuSeconds = 0;
    qint32 CpuWatchSeconds = 0;

    // Timer handlers.
    void Timer_Timer();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer6_Timer();
    void Timer9_Timer();
    void Timer11_Timer();
    void Timer12_Timer();
    void Timer13_Timer();
    void Timer16_Timer();
    void Timer17_Timer();
    void Timer18_Timer();
    void Timer19_Timer();
    void Timer20_Timer();
    void Timer21_Timer();
    void Timer22_Timer();

protected:
    // The close is never refused; the icon goes with the window.
    void closeEvent(QCloseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void buildMenu();
    void registerFields();
    void disarmWakeDevices();
    bool handleCommandLine();
    void normalStart();
};

// A chunk of "powercfg.exe /devicequery wake_armed" output with its line breaks removed (several
// lines run together); true when it names a device (not empty, not beginning with "NONE").
bool takeWakeDeviceChunk(QString& CommandOutputs);

// The program's title, used by its message boxes.
QString programTitle();

}  // namespace core
