#pragma once
// The console's message boxes. Each hides the console window that shows it while it is up, then
// shows that window again, active, so that typing goes on where it was.

#include "runtime/Runtime.h"

#include <QString>

class QWidget;

namespace console {

// A message box with an OK button and the program's title over the window (none: over no window).
void messageOver(QWidget* window, const QString& message, rt::Icon icon);

// A write that the settings database refused, told to the administrator (the critical icon) and
// logged as an error entry. The console stays open and keeps what was typed.
void reportFailedSave(QWidget* window, const QString& message, const QString& logText);

}  // namespace console
