/*
 * Defines lcPlatform; its messages below info level are off by default.
 */
#include "platform/PlatformLog.h"

namespace platform {

Q_LOGGING_CATEGORY(lcPlatform, "lullmeter.platform", QtInfoMsg)

}  // namespace platform
