#pragma once
// Walks over the descendants of a window through the system's child-window enumeration: the
// shutdown-dialog watcher's catch, and (for the maintenance) the child list of a scan window.

#include "platform/Desktop.h"

#include <functional>

class QListWidget;

namespace core {

// The list handed to the current enumeration.
extern QListWidget* ChildWindowList;

// Calls visit for each descendant of the window in enumeration order until it returns false.
void enumChildWindows(platform::WindowHandle parent, const std::function<bool(platform::WindowHandle)>& visit);

// The watcher's look for the system's shutdown dialog among every window of the desktop: the first
// descendant in enumeration order that ShutdownDialogFound accepts, 0 when there is none.
platform::WindowHandle CatchShutdownDialog(QListWidget* list, platform::WindowHandle window);
// Whether the window is the system's shutdown dialog: its title holds "Shut Down Windows" (exact case).
bool ShutdownDialogFound(platform::WindowHandle window);

}  // namespace core
