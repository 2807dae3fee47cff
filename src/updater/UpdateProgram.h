#pragma once
#include "updater/UpdateKind.h"

namespace updater {

// Runs the update program of the given kind: loads its window, whose load does all the work and
// ends the program through the runtime's End. A program still held from an earlier start in the
// same process (tests, scenarios) is torn down first.
void startUpdateProgram(UpdateKind kind);
// Tears the program's objects down.
void stopUpdateProgram();

}  // namespace updater
