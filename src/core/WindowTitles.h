#pragma once
// The window titles the program looks for among the windows of the desktop.

#include <QString>

namespace core {

// Whether a window's title, in lower case, holds the caption in lower case (the companion window,
// a window to close).
bool titleHoldsCaption(const QString& title, const QString& partialWindowCaption);
// Whether a window's whole title, in lower case, is Zone Alarm's "scanning status".
bool isZoneAlarmScanTitle(const QString& title);
// Whether a title is the system's shutdown dialog's: "Shut Down Windows" (exact case) within the
// part of the title that the system hands over (253 characters).
bool isShutdownDialogTitle(const QString& title);

}  // namespace core
