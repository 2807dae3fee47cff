/*
 * Decides whether a path names one of the four own programs and builds the argument words: the
 * whole text as one word for those, and a Windows-style split for any other program.
 */
#include "platform/linux/HostArguments.h"

#include "platform/CommandLine.h"

namespace linuxbackend {

bool isOwnProgram(const QString& program) {
    for (const char* name : {"lullmeter", "sollary", "quennet", "varrick"})
        if (platform::sameProgram(QLatin1String(name), platform::programFileName(program))) return true;
    return false;
}

QStringList argumentWords(bool ownProgram, const QString& arguments) {
    if (!ownProgram) return platform::splitArguments(arguments);
    return arguments.isEmpty() ? QStringList() : QStringList{arguments};
}

}  // namespace linuxbackend
