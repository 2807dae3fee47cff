#pragma once
// The host backend's logging category, "lullmeter.platform.linux": failed D-Bus calls (the call, the error's name and
// message), programs that do not start, files that cannot be read or written, why PackageKit or fwupd refused or
// failed. Debug messages are off unless QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace linuxbackend {

Q_DECLARE_LOGGING_CATEGORY(lcLinux)

}  // namespace linuxbackend
