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

// The watcher's look for the system's shutdown dialog among every window of the desktop.
void CatchShutdownDialog(QListWidget* list, platform::WindowHandle window);
// Per window visited: a title containing "Shut Down Windows" (exact case) is caught; returns 0 to
// stop the enumeration, non-zero to go on.
int ShutdownDialogFound(platform::WindowHandle window, qint32 unused);

}  // namespace core
