#include "core/PCDOWN.h"

#include "core/CoreForms.h"
#include "core/MainProgram.h"
#include "core/OnTop.h"
#include "platform/Platform.h"
#include "runtime/Registry.h"

namespace core {

namespace {
// Once the menu is open the backdrop stays at this level (it is not applied again).
constexpr int kLevelBehindMenu = 100;
}  // namespace

PCDOWN::PCDOWN() : DesignedForm(QStringLiteral("PCDOWN")) {
    // The backdrop never takes the focus: the menu above it does. (A focused borderless window over
    // the whole screen is a full-screen window to some window managers, stacked above every other.)
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_registered.addVar(QStringLiteral("PCDOWN.FadeTicks"), [this] { return rt::varText(FadeTicks); });
    m_registered.addVar(QStringLiteral("PCDOWN.FadeLevel"), [this] { return rt::varText(FadeLevel); });
}

PCDOWN::~PCDOWN() = default;

void PCDOWN::Form_Load() {
    auto* desktop = platform::get().desktop;
    moveTw(0, 0);
    resizeTw(rt::pixelsToTwips(desktop->screenWidthPx()), rt::pixelsToTwips(desktop->screenHeightPx()));
    CtrlAltDel_Disable();
    EnableScreenSaver(false);
    desktop->setLayered(this, kFirstLevel);
    show();
    SetTopMost(this, kTopMost);
    FadeLevel = kFirstLevel;
    FadeTicks = 0;
    Timer1.setInterval(kFadeStep_ms);
}

void PCDOWN::Form_Unload() {
    Timer1.setInterval(0);
    CtrlAltDel_Enable();
    EnableScreenSaver(true);
}

bool PCDOWN::EnableScreenSaver(bool bStatus) { return platform::get().screenSaver->setActive(bStatus); }

void PCDOWN::CtrlAltDel_Enable() { platform::get().screenSaver->setRunning(false); }

void PCDOWN::CtrlAltDel_Disable() { platform::get().screenSaver->setRunning(true); }

void PCDOWN::Timer1_Timer() {
    if (Timer1.interval() == 0) return;
    ++FadeTicks;
    FadeLevel += kLevelStep;
    platform::get().desktop->setLayered(this, FadeLevel);
    platform::get().desktop->bringToTop(this);
    if (FadeTicks < kFadeSteps) return;
    Timer1.setInterval(0);
    forms().PCDOWNcmd.get();
    FadeLevel = kLevelBehindMenu;
}

}  // namespace core
