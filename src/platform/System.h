#pragma once
// System information: Windows and system directories, the thread's last error, the administrator
// check, and the regional date and time separators.

#include "platform/Processes.h"

#include <QString>

namespace platform {

class System {
public:
    virtual ~System() = default;
    virtual QString windowsDirectory() = 0;  // "C:\WINDOWS"
    virtual QString systemDirectory() = 0;   // "C:\WINDOWS\system32"
    virtual unsigned lastError() = 0;
    virtual void setLastError(unsigned code) = 0;
    // The operating system's administrator check for the current user.
    virtual bool isAdministrator() = 0;
    virtual QChar dateSeparator() = 0;
    virtual QChar timeSeparator() = 0;
    // The program's raw argument text (everything after the program's path and the blanks after it).
    virtual QString commandLineArguments() = 0;
    // The window style the process was started with (WindowStyle of Processes.h); StyleNormalFocus
    // when its starter gave none.
    virtual int startupWindowStyle() = 0;
};

}  // namespace platform
