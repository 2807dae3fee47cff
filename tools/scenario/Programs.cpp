/*
 * Registers a start function for each name app::programNames() gives, each forwarding that name to
 * app::startProgram.
 */
#include "Programs.h"

#include "ProgramLauncher.h"

#include "app/Programs.h"

namespace scenario {

void registerPrograms() {
    for (const QString& name : app::programNames()) registerProgram(name, [name] { app::startProgram(name); });
}

}  // namespace scenario
