#pragma once
// The console's decoration, drawn in code: a padlock beside the login, the product's banners (the
// password and shutdown pages, the scan-plan windows), a key on the password page and the shutdown
// page's small pictures.

#include <QPixmap>
#include <string_view>

namespace console {

// A picture by the name that the console's .ui files use for it ("padlock", "banner", "key", ...).
QPixmap picture(std::string_view name);

}  // namespace console
