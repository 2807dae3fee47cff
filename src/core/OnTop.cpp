/*
 * Places a window into or out of the topmost band through the platform desktop, or else shows it
 * and raises it within its band.
 */
#include "core/OnTop.h"

#include "platform/Platform.h"

#include <QWidget>

namespace core {

void SetTopMost(QWidget* window, qint16 flag) {
    if (!window) return;
    auto* desktop = platform::get().desktop;
    if (flag == kTopMost || flag == kNotTopMost) {
        desktop->setTopMost(window, flag == kTopMost);
        return;
    }
    window->show();
    desktop->bringToTop(window);
}

}  // namespace core
