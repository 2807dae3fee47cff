#include "updater/UpdateProgram.h"

#include "runtime/Runtime.h"

namespace updater {

void startUpdateProgram(UpdateKind) { rt::End(); }

}  // namespace updater
