/*
 * Defines the backend's logging category; debug messages stay off by default.
 */
#include "platform/linux/LinuxLog.h"

namespace linuxbackend {

Q_LOGGING_CATEGORY(lcLinux, "lullmeter.platform.linux", QtInfoMsg)

}  // namespace linuxbackend
