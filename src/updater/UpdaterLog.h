#pragma once
// The update programs' logging category, "lullmeter.updater": failures of the update agent behind a failed update.
// Debug messages are off unless QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace updater {

Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

}  // namespace updater
