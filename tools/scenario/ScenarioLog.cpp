/*
 * Defines lcScenario with info as its default level, so debug messages are dropped.
 */
#include "ScenarioLog.h"

namespace scenario {

Q_LOGGING_CATEGORY(lcScenario, "lullmeter.scenario", QtInfoMsg)

}  // namespace scenario
