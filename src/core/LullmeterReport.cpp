// The infection report: loaded once five seconds after the start, and unloaded by a one-shot timer
// that the report arms itself when there is nothing to show.

#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/MaintenanceRunner.h"

namespace core {

void Lullmeter::Timer16_Timer() {
    if (Timer16.interval() == 0) return;
    Timer16.setInterval(0);
    maintenanceRunner().loadVirusWarn();
}

void Lullmeter::Timer13_Timer() {
    if (Timer13.interval() == 0) return;
    Timer13.setInterval(0);
    maintenanceRunner().unloadVirusWarn();
}

}  // namespace core
