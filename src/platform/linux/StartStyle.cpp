/*
 * Builds the environment entry that passes a window style to a started program, and reads it back
 * there once.
 */
#include "platform/linux/StartStyle.h"

#include "platform/Processes.h"

#include <QtGlobal>

namespace linuxbackend {

QByteArray startStyleEntry(int windowStyle) {
    return QByteArray(kStartStyleVariable) + '=' + QByteArray::number(windowStyle);
}

int takeStartStyleFromEnvironment() {
    bool ok = false;
    const int style = qEnvironmentVariableIntValue(kStartStyleVariable, &ok);
    // Removed before the value is checked, so even an invalid value does not reach the programs
    // this one starts.
    qunsetenv(kStartStyleVariable);
    if (!ok || (style != platform::StyleHidden && style != platform::StyleMinimizedFocus))
        return platform::StyleNormalFocus;
    return style;
}

}  // namespace linuxbackend
