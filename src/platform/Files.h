#pragma once
// Windows paths as the program names them, mapped to host files. The program reads and writes the
// mapped host path with ordinary Qt file classes.

#include <QString>

namespace platform {

class Files {
public:
    virtual ~Files() = default;
    // "c:\sophos.log" -> the host file; components match an existing entry without regard to case.
    virtual QString hostPath(const QString& windowsPath) = 0;
    // The program folder as a Windows path, e.g. "C:\Program Files\Lullmeter".
    virtual QString programFolder() = 0;
    // A file as the program's messages name it: its Windows path, as on Windows. A backend whose
    // files are the host's adds where the file really is, for whoever looks for it there.
    virtual QString nameInMessages(const QString& windowsPath) { return windowsPath; }
};

}  // namespace platform
