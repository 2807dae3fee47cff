#pragma once
#include "updater/UpdateKind.h"

namespace updater {

// Runs the update program of the given kind; it ends itself through the runtime's End.
void startUpdateProgram(UpdateKind kind);

}  // namespace updater
