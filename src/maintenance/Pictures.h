#pragma once
// The maintenance windows' pictures, drawn in code: the progress window's three frames of a turning
// gear and its icon, the infection report's three frames of a pulsing warning sign and its icon.

#include <QPixmap>
#include <string_view>

namespace maintenance {

// A picture by the name that the maintenance .ui files use for it: "maintFrame1".."maintFrame3",
// "maintIcon", "warnFrame1".."warnFrame3", "warnIcon".
QPixmap picture(std::string_view name);

}  // namespace maintenance
