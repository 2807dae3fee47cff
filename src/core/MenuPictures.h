#pragma once
// The shutdown menu's pictures, drawn in code: the banner across its top and one picture for each
// of its five choices (the lower part left plain for the picture's caption).

#include <QPixmap>
#include <string_view>

namespace core {

// By the name the menu's .ui uses ("banner", "maintenanceShutdown", "shutdown", "hibernate",
// "logoff", "restart"); a null pixmap for any other name.
QPixmap menuPicture(std::string_view name);

}  // namespace core
