#pragma once
// The program's two pictures: the normal icon and the energy-save icon (32 x 32), drawn in code.

#include <QPixmap>

namespace core {

QPixmap normalIcon();
QPixmap energySaveIcon();

}  // namespace core
