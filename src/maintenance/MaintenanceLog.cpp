/*
 * Defines the maintenance logging category; its debug messages are off by default because the
 * category enables messages only from info upward.
 */
#include "maintenance/MaintenanceLog.h"

namespace maintenance {

Q_LOGGING_CATEGORY(lcMaintenance, "lullmeter.maintenance", QtInfoMsg)

}  // namespace maintenance
