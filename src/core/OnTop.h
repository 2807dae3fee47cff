#pragma once
#include <QtGlobal>

class QWidget;

namespace core {

// The placements of SetTopMost: into the topmost band, or out of it.
constexpr qint16 kTopMost = -1;
constexpr qint16 kNotTopMost = 0;

// Puts the window into the topmost band (kTopMost) and shows it, without moving, sizing or
// activating it; any other flag than the two placements only brings it to the top of its band.
// Every caller passes kTopMost.
void SetTopMost(QWidget* window, qint16 flag);

}  // namespace core
