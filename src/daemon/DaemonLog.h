/*
 * Declares the daemon's log category so other files can log to it.
 */
#pragma once
#include <QLoggingCategory>

namespace lmdaemon {
Q_DECLARE_LOGGING_CATEGORY(lcDaemon)
}
