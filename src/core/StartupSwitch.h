#pragma once
// The main program's command-line switches: the argument text (everything after the program's path)
// compared as a whole, exactly and case-sensitively, with each switch.

#include <QString>

namespace core {

enum class StartupSwitch { None, Install, Uninstall, Debug, Reset, Invalid };

// None for an empty text, Invalid for any text that is not exactly one of the switches.
StartupSwitch startupSwitch(const QString& arguments);

}  // namespace core
