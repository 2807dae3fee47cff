#pragma once
// The windows of the maintenance runner, created on first use; the runner holds them for the
// running main program.

#include "maintenance/Maint.h"
#include "maintenance/VirusWarn.h"
#include "runtime/FormHolder.h"

namespace maintenance {

using ProgressForm = Maint;
using InfectionReportForm = VirusWarn;

// Members are named as the windows are named.
struct MaintenanceForms {
    rt::FormHolder<ProgressForm> Maint{QStringLiteral("Maint")};
    rt::FormHolder<InfectionReportForm> VirusWarn{QStringLiteral("VirusWarn")};
};

}  // namespace maintenance
