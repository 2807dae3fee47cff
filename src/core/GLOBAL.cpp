/*
 * Waits five seconds while it keeps handling events, so the windows stay responsive.
 */
#include "core/GLOBAL.h"

#include "runtime/Runtime.h"

namespace core {

namespace {
constexpr qint64 kPause_ms = 5000;
}

void PAUSE() {
    const qint64 start_ms = rt::runtime().tickMs();
    while (rt::runtime().tickMs() - start_ms < kPause_ms) rt::DoEvents();
    rt::DoEvents();
}

}  // namespace core
