#pragma once
// The backdrop of the replacement shutdown dialog: a borderless window over the whole screen that
// fades in over one second and then opens the shutdown menu. While it stands, the screen saver is
// off and the system is told that one runs (which blocks Ctrl+Alt+Del). It and the menu are
// designed topmost: SetTopMost then changes no flag of theirs, which would make a new native window
// that a window manager may stack below the other.

#include "runtime/DesignedForm.h"
#include "runtime/Registrations.h"
#include "runtime/Timer.h"
#include "ui_PCDOWN.h"

namespace core {

class PCDOWN : public rt::DesignedForm<Ui::PCDOWN> {
    Q_OBJECT
public:
    static constexpr int kFadeStep_ms = 100;
    static constexpr int kFadeSteps = 10;
    static constexpr int kFirstLevel = 10;
    static constexpr int kLevelStep = 10;

    PCDOWN();
    ~PCDOWN() override;

    void Form_Load();
    void Form_Unload();

    // The screen saver switched on or off; true when the system accepted it.
    bool EnableScreenSaver(bool bStatus);
    void CtrlAltDel_Enable();
    void CtrlAltDel_Disable();

    RT_FORM_TIMER(Timer1);

private:
    void Timer1_Timer();

    qint16 FadeTicks = 0;
    qint16 FadeLevel = kFirstLevel;
    rt::Registrations m_registered;
};

}  // namespace core
