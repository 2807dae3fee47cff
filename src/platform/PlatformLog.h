#pragma once
// The shared platform code's logging category, "lullmeter.platform": Windows paths on a drive that has no host
// folder. Debug messages are off unless QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

}  // namespace platform
