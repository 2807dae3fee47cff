/*
 * Asks the platform for the Windows and system directories and keeps each in the shared state
 * before returning it.
 */
#include "core/WIND.h"

#include "core/SharedState.h"
#include "platform/Platform.h"

namespace core {

QString GetWindowsDir() {
    state().WindowsDir = platform::get().system->windowsDirectory();
    return state().WindowsDir;
}

QString GetSystemDir() {
    state().SystemDir = platform::get().system->systemDirectory();
    return state().SystemDir;
}

}  // namespace core
