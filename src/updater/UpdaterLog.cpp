/*
 * Defines the updater logging category, which by default passes info, warning and critical
 * messages and drops debug ones unless filter rules enable them.
 */
#include "updater/UpdaterLog.h"

namespace updater {

Q_LOGGING_CATEGORY(lcUpdater, "lullmeter.updater", QtInfoMsg)

}  // namespace updater
