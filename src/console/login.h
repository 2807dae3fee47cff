#pragma once
// The login window that guards the administration console: the one administrator account and a
// password box. A matching password opens the administration window, which then unloads this one.

#include "runtime/DesignedForm.h"
#include "ui_login.h"

namespace console {

class login : public rt::DesignedForm<Ui::login> {
    Q_OBJECT
public:
    login();

    void Form_Load();
    // The window's query-close, close and release handlers: each hands control back to the main
    // window, so closing runs the same steps more than once with the effect of once.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();
    void Command2_Click();
    void handBack();
    // Shown again after a message box, active, with the focus in the password box, so that typing
    // goes on.
    void showAgain();
};

}  // namespace console
