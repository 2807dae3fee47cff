/*
 * Defines the console logging category; debug messages are dropped unless enabled.
 */
#include "console/ConsoleLog.h"

namespace console {

Q_LOGGING_CATEGORY(lcConsole, "lullmeter.console", QtInfoMsg)

}  // namespace console
