#pragma once
// The maintenance runner's logging category, "lullmeter.maintenance": a time stamp or a scanner's
// report that cannot be read, copied or written.
// Debug messages are off unless QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace maintenance {

Q_DECLARE_LOGGING_CATEGORY(lcMaintenance)

}  // namespace maintenance
