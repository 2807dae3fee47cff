#include "console/ConsoleWait.h"

#include "platform/Platform.h"
#include "runtime/Runtime.h"

#include <memory>

namespace console {

void WaitFor(const QString& lsFilePath) {
    auto* processes = platform::get().processes;
    const qint64 pid = processes->start(lsFilePath, platform::StyleNormalFocus);
    if (pid == 0) {
        rt::DoEvents();
        return;
    }
    // Shared with the notification, which may outlive this call when the program ends meanwhile.
    auto ended = std::make_shared<bool>(false);
    processes->notifyEnded(pid, [ended] { *ended = true; });
    rt::runtime().runEventsUntil([ended] { return *ended; });
}

}  // namespace console
