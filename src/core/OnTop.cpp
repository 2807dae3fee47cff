#include "core/OnTop.h"

#include "platform/Platform.h"

#include <QWidget>

namespace core {

void SetTopMost(QWidget* window, qint16 flag) {
    if (!window) return;
    auto* desktop = platform::get().desktop;
    // -1 topmost, 0 not topmost; any other value only brings it to the top of its band.
    if (flag == -1 || flag == 0) {
        desktop->setTopMost(window, flag == -1);
        return;
    }
    window->show();
    desktop->bringToTop(window);
}

}  // namespace core
