#include "core/OnTop.h"

#include "platform/Platform.h"

namespace core {

void SetTopMost(QWidget* window, qint16 flag) {
    if (!window) return;
    // -1 topmost, 0 not topmost; any other value only brings it to the top of its band.
    platform::get().desktop->setTopMost(window, flag == -1);
}

}  // namespace core
