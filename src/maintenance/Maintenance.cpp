/*
 * Fills two of the core hooks with the maintenance time-stamp procedures, so calls made through
 * those hooks reach this code.
 */
#include "maintenance/Maintenance.h"

#include "core/Hooks.h"
#include "maintenance/MaintStamp.h"

namespace maintenance {

void install() {
    auto& hooks = core::hooks();
    hooks.CheckMaintRecent = CheckMaintRecent;
    hooks.WriteMaintStamp = WriteMaintStamp;
}

}  // namespace maintenance
