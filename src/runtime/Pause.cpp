/*
 * Pumps events until the runtime's tick clock shows five seconds gone, then pumps once more.
 */
#include "runtime/Pause.h"

#include "runtime/Runtime.h"

namespace rt {

namespace {
constexpr qint64 kPause_ms = 5000;
}

void PAUSE() {
    const qint64 start_ms = runtime().tickMs();
    while (runtime().tickMs() - start_ms < kPause_ms) DoEvents();
    DoEvents();
}

}  // namespace rt
