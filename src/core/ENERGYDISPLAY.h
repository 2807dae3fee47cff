#pragma once
// The notice bar: a small borderless, translucent, always-on-top window at the top centre of the
// screen with a message line, a processor meter and two blinking pictures.

#include "runtime/DesignedForm.h"
#include "runtime/Timer.h"
#include "ui_ENERGYDISPLAY.h"

namespace core {

class ENERGYDISPLAY : public rt::DesignedForm<Ui::ENERGYDISPLAY> {
    Q_OBJECT
public:
    static constexpr int kTopHeightTw = 660;
    static constexpr int kCentreHeightTw = 1200;
    static constexpr int kAlpha = 160;
    static constexpr int kTopmostInterval_ms = 15000;

    ENERGYDISPLAY();
    ~ENERGYDISPLAY() override;

    void Form_Load();
    void Form_Unload();

    // Makes the window layered with the given alpha; true when the system accepted it.
    bool TranslucentForm(int TranslucenceLevel);

    RT_FORM_TIMER(Timer1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1_Timer();
};

}  // namespace core
