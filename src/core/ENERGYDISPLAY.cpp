/*
 * Places and runs the notice bar. Loading puts it at the top centre in its short height, makes it
 * topmost and translucent, and marks it loaded in the shared state. It then starts a timer that
 * keeps it topmost every 15 seconds; unloading clears the mark and stops that timer.
 */
#include "core/ENERGYDISPLAY.h"

#include "core/CoreForms.h"
#include "core/MainProgram.h"
#include "core/OnTop.h"
#include "core/SharedState.h"
#include "platform/Platform.h"

#include <QEvent>

namespace core {

ENERGYDISPLAY::ENERGYDISPLAY() : DesignedForm(QStringLiteral("ENERGYDISPLAY")) { Text1->installEventFilter(this); }

ENERGYDISPLAY::~ENERGYDISPLAY() = default;

void ENERGYDISPLAY::Form_Load() {
    auto* desktop = platform::get().desktop;
    const int screenWidthTw = rt::pixelsToTwips(desktop->screenWidthPx());
    setTopTw(0);
    // Centred by halves: a 28800-twip screen and a 6000-twip window give 14400 - 3000 = 11400.
    setLeftTw(screenWidthTw / 2 - widthTw() / 2);
    setHeightTw(kTopHeightTw);
    show();
    SetTopMost(this, kTopMost);
    TranslucentForm(kAlpha);
    state().EnergyBarLoaded = 1;
    SetTopMost(this, kTopMost);
    Timer1.setInterval(kTopmostInterval_ms);
    // The flag lives in the shared forms, so it outlasts this window's unload.
    if (!forms().noticeBarCreatedBefore) {
        forms().noticeBarCreatedBefore = true;
        Text2->setFocus();
    }
}

void ENERGYDISPLAY::Form_Unload() {
    state().EnergyBarLoaded = 0;
    Timer1.setInterval(0);
}

bool ENERGYDISPLAY::TranslucentForm(int TranslucenceLevel) {
    return platform::get().desktop->setLayered(this, TranslucenceLevel);
}

void ENERGYDISPLAY::Timer1_Timer() {
    // The stopped timer, with interval 0 as unload leaves it, makes no call.
    if (Timer1.interval() != 0) SetTopMost(this, kTopMost);
}

bool ENERGYDISPLAY::eventFilter(QObject* watched, QEvent* event) {
    // A click on the message line must leave no caret in it.
    if (watched == Text1 && event->type() == QEvent::MouseButtonPress) Text2->setFocus();
    return rt::Form::eventFilter(watched, event);
}

}  // namespace core
