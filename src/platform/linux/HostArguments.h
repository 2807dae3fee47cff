#pragma once
// The argument words a program started from a Windows command line receives on the host.

#include <QString>
#include <QStringList>

namespace linuxbackend {

// Whether the program (a host path or a Windows one) is one of the system's own programs.
bool isOwnProgram(const QString& program);
// Our own programs compare their argument text as a whole, so it reaches them as one word (none
// when it is empty); any other program receives the text split by the Windows rules.
QStringList argumentWords(bool ownProgram, const QString& arguments);

}  // namespace linuxbackend
