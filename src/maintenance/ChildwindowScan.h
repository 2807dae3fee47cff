#pragma once
// The look at the Zone Alarm scan window's children (its buttons): whether one of them tells that
// the sweep is over or that the scanner asks for the user.

#include "platform/Desktop.h"

class QListWidget;

namespace maintenance {

// Empties the list, then judges each child window of the window with ChildWindowFound until one
// settles the sweep; the children that settle nothing are listed.
void ListChildWindows(QListWidget* list, platform::WindowHandle window);

// One child, its title read up to 254 characters. With the Zone Alarm option on, a title holding
// "apply" (in any letter case) sets ZoneAlarmResult to 2, "done" or "do&ne" to 1, and the
// enumeration stops (false). Otherwise the child is added to the list as "<handle> - <title>".
bool ChildWindowFound(platform::WindowHandle child, qint32 extra);

}  // namespace maintenance
