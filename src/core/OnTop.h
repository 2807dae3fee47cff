#pragma once
#include <QtGlobal>

class QWidget;

namespace core {

// Puts the window into the topmost band and shows it, without moving, sizing or activating it.
// Every caller passes true (-1).
void SetTopMost(QWidget* window, qint16 flag);

}  // namespace core
