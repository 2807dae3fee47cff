#pragma once
// The replacement shutdown menu: five choices in a choice box and as pictures. "OK" or a picture
// has the main window carry the choice out (Timer19); "Cancel" or the close box has it go back to
// normal operation (Timer20).

#include "runtime/DesignedForm.h"
#include "runtime/Timer.h"
#include "ui_PCDOWNcmd.h"

class QLabel;

namespace core {

class PCDOWNcmd : public rt::DesignedForm<Ui::PCDOWNcmd> {
    Q_OBJECT
public:
    // The first push to the top comes at once; from then on every 10 ms.
    static constexpr int kFirstTopmost_ms = 1;
    static constexpr int kTopmost_ms = 10;

    PCDOWNcmd();
    ~PCDOWNcmd() override;

    void Form_Load();
    void Form_Unload();

    // Acts on the current choice at once (the pictures).
    void SHUTING();

    RT_FORM_TIMER(Timer1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box unloads the menu.
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1_Timer();
    void Combo1_Change();
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();
    void pictureClicked(const char* choiceText);
    // Puts a choice into the choice box, with its entry marked in the list.
    void showChoice(const QString& choiceText);
    // Shows the description of the choice box's text when it is one of the five choices.
    void describeChoice();
    void disableChoosing();
};

}  // namespace core
