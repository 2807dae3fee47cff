#pragma once
// The simulated machine's logging category, "lullmeter.platform.sim": why a facility refused or failed a call, as the
// machine is set up. Debug messages are off unless QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace sim {

Q_DECLARE_LOGGING_CATEGORY(lcSim)

}  // namespace sim
