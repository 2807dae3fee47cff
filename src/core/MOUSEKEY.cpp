#include "core/MOUSEKEY.h"

#include "core/CoreForms.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/OnTop.h"
#include "core/SharedState.h"
#include "platform/Platform.h"

namespace core {

namespace {
constexpr int kHideBandPx = 47;
}

void CHECKACTIVITY() {
    auto& s = state();
    auto& main = mainWindow();
    if (platform::get().input->asyncKeyState(platform::kVirtualKeySpace) != 0) main.ENERGYTOP();
    QPoint pos;
    if (!platform::get().input->pointerPos(pos)) return;
    const auto x = static_cast<qint16>(pos.x());
    if (x == s.LastPointerX && pos.y() == s.LastPointerY) return;
    s.LastPointerX = x;
    s.LastPointerY = pos.y();
    s.CountdownSeconds = 0;
    s.ClockSeconds = 0;
    s.ClockMinutes = 0;
    if (s.EnergyBarCentred == 1) {
        main.ENERGYTOP();
        return;
    }
    // The pointer in the top band: the bar steps aside so that what lies under it can be reached.
    auto& bar = forms().ENERGYDISPLAY.get();
    if (pos.y() < kHideBandPx) {
        bar.hide();
    } else {
        bar.show();
        SetTopMost(&bar, kTopMost);
    }
}

}  // namespace core
