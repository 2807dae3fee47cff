#pragma once
// The maintenance sequence's logging category, "lullmeter.maintenance": a time stamp that cannot be read or written.
// Debug messages are off unless QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace maintenance {

Q_DECLARE_LOGGING_CATEGORY(lcMaintenance)

}  // namespace maintenance
