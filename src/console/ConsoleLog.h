#pragma once
// The administration console's logging category, "lullmeter.console": failures behind what the console shows. Debug
// messages are off unless QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace console {

Q_DECLARE_LOGGING_CATEGORY(lcConsole)

}  // namespace console
