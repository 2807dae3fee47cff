/*
 * Defines the daemon's log category, showing warnings and worse by default.
 */
#include "daemon/DaemonLog.h"

namespace lmdaemon {
Q_LOGGING_CATEGORY(lcDaemon, "lullmeter.daemon", QtWarningMsg)
}
