// The shutdown-dialog watcher: every 10 ms a look at every window of the desktop for the system's
// shutdown dialog.

#include "core/Childwindow.h"
#include "core/Lullmeter.h"
#include "platform/Platform.h"
#include "runtime/ErrorScope.h"

namespace core {

void Lullmeter::Timer18_Timer() {
    if (Timer18.interval() == 0) return;
    platform::WindowHandle desktop = 0;
    rt::ignoreErrors([&] {
        rt::DoEvents();
        desktop = platform::get().desktop->desktopWindow();
        rt::DoEvents();
    });
    rt::ignoreErrors([&] { CatchShutdownDialog(SHUTTING, desktop); });
    rt::DoEvents();
}

}  // namespace core
