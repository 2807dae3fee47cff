// Handlers of the main window whose behaviour is not built yet.

#include "core/Lullmeter.h"

namespace core {

void Lullmeter::loadShutdownBackdrop() {}

void Lullmeter::Timer19_Timer() {}
void Lullmeter::Timer20_Timer() {}

}  // namespace core
