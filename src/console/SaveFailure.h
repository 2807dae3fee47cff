#pragma once
// A write that the settings database refused, told to the administrator: a message box over the
// console window that asked for it (hidden while the message is shown) and an error entry in the
// event log. The console stays open and keeps what was typed.

#include <QString>

class QWidget;

namespace console {

void reportFailedSave(QWidget* window, const QString& message, const QString& logText);

}  // namespace console
