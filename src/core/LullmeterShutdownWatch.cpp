// The shutdown-dialog watcher: every 10 ms a look at every window of the desktop for the system's
// shutdown dialog; and the rule by which the watcher is armed again.

#include "core/Childwindow.h"
#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "runtime/Runtime.h"
#include "store/Settings.h"

#include <QPointer>

namespace core {

void Lullmeter::Timer18_Timer() {
    if (Timer18.interval() == 0) return;
    rt::DoEvents();
    const platform::WindowHandle desktop = platform::get().desktop->desktopWindow();
    rt::DoEvents();
    if (const platform::WindowHandle dialog = CatchShutdownDialog(SHUTTING, desktop)) {
        forms().checkwindow.get().EndTask(dialog);
        Timer18.setInterval(0);
        loadShutdownBackdrop();
    }
    rt::DoEvents();
    // Until a window comes, goes, moves among the others or is renamed, every tick would see what
    // this one saw: the watcher rests, where the desktop can tell it of the next change.
    if (Timer18.interval() == 0) return;
    const QPointer<Lullmeter> self(this);
    if (platform::get().desktop->wakeOnChange([self] {
            if (self) self->Timer18.wake();
        }))
        Timer18.rest();
}

void Lullmeter::rearmShutdownWatch() {
    if (store::settings().ReplaceShutdownDialog == 1 && state().ConsoleRequested == 0)
        Timer18.setInterval(kShutdownWatch_ms);
}

}  // namespace core
