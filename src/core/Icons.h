#pragma once
// The program's two pictures: the normal icon and the energy-save icon (32 x 32), drawn in code.

#include <QPixmap>
#include <string_view>

namespace core {

QPixmap normalIcon();
QPixmap energySaveIcon();

// A picture by the name that the core's .ui files use for it ("normal", "energySave").
QPixmap picture(std::string_view name);

}  // namespace core
