/*
 * Defines the sim category; debug messages are off unless enabled.
 */
#include "platform/sim/SimLog.h"

namespace sim {

Q_LOGGING_CATEGORY(lcSim, "lullmeter.platform.sim", QtInfoMsg)

}  // namespace sim
