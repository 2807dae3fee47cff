#pragma once
// The windows of the maintenance runner, created on first use; the runner holds them for the
// running main program.

#include "maintenance/Maint.h"
#include "runtime/FormHolder.h"

namespace maintenance {

using ProgressForm = Maint;

// Members are named as the windows are named.
struct MaintenanceForms {
    rt::FormHolder<ProgressForm> Maint{QStringLiteral("Maint")};
};

}  // namespace maintenance
