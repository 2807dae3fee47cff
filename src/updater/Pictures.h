#pragma once
// The update programs' pictures, drawn in code: a banner for each kind and the window icon.

#include <QPixmap>
#include <string_view>

namespace updater {

// A picture by the name that the .ui files use for it: "securityBanner", "softwareBanner",
// "driversBanner", "windowIcon".
QPixmap picture(std::string_view name);

}  // namespace updater
