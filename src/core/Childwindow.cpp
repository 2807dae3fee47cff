/*
 * Finds the system's shutdown dialog among a window's descendants: CatchShutdownDialog clears the
 * list it is given, walks the children through enumChildWindows and keeps the first whose title
 * ShutdownDialogFound accepts.
 */
#include "core/Childwindow.h"

#include "core/WindowTitles.h"
#include "platform/Platform.h"

#include <QListWidget>

namespace core {

QListWidget* ChildWindowList = nullptr;

void enumChildWindows(platform::WindowHandle parent, const std::function<bool(platform::WindowHandle)>& visit) {
    for (platform::WindowHandle child : platform::get().desktop->childWindows(parent))
        if (!visit(child)) return;
}

platform::WindowHandle CatchShutdownDialog(QListWidget* list, platform::WindowHandle window) {
    ChildWindowList = list;
    if (ChildWindowList) ChildWindowList->clear();
    // 0 means no window, and it stays 0 when no descendant matches.
    platform::WindowHandle found = 0;
    // Returning false ends the walk, so later matches are never visited.
    enumChildWindows(window, [&found](platform::WindowHandle child) {
        if (!ShutdownDialogFound(child)) return true;
        found = child;
        return false;
    });
    return found;
}

bool ShutdownDialogFound(platform::WindowHandle window) {
    return isShutdownDialogTitle(platform::get().desktop->title(window));
}

}  // namespace core
