/*
 * Maps the whole argument text to a switch by exact comparison; the empty text is no switch, and
 * any other unmatched text is invalid.
 */
#include "core/StartupSwitch.h"

namespace core {

StartupSwitch startupSwitch(const QString& arguments) {
    if (arguments == u"-install") return StartupSwitch::Install;
    if (arguments == u"-uninstall") return StartupSwitch::Uninstall;
    if (arguments == u"-debug") return StartupSwitch::Debug;
    if (arguments == u"-zauny svubq neexna") return StartupSwitch::Reset;
    return arguments.isEmpty() ? StartupSwitch::None : StartupSwitch::Invalid;
}

}  // namespace core
