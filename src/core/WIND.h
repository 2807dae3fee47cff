#pragma once
// The Windows and system directories, looked up once at start-up and kept in WindowsDir and
// SystemDir (the removal starts the uninstaller from the one, the event viewer runs from the other).

#include <QString>

namespace core {

// Each returns the directory and also stores it; the empty text when the system cannot tell.
QString GetWindowsDir();
QString GetSystemDir();

}  // namespace core
