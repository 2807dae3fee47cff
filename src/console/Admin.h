#pragma once
// The administration window: five pages behind one tab strip (schedule, maintenance options,
// shutdown, password, agreement). While it is open the console flags are set and the tray menu is
// disabled; when it closes it hands control back to the main window.

#include "runtime/DesignedForm.h"
#include "runtime/Registrations.h"
#include "runtime/Timer.h"
#include "ui_Admin.h"

namespace console {

class Admin : public rt::DesignedForm<Ui::Admin> {
    Q_OBJECT
public:
    Admin();
    ~Admin() override;

    void Form_Load();
    // The close: the query step and then the close step, whoever unloads the window.
    void Form_Unload();

    // Commits the day shown in the schedule editor and empties the editor.
    void SAVEDATA();

    // One-shot timers that other windows arm: Timer1 by the login window (unloads it), Timer3 by
    // VirusScanType and Timer4 by DefScanType after their Save (each unloads its window). Timer2 is
    // the schedule page's 500 ms watcher.
    RT_FORM_TIMER(Timer1);
    RT_FORM_TIMER(Timer2);
    RT_FORM_TIMER(Timer3);
    RT_FORM_TIMER(Timer4);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TabStrip1_MouseUp();
    void Form_QueryUnload();
    void handBack();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();

    rt::Registrations m_registrations;
};

}  // namespace console
