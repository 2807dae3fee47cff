/*
 * Holds the maintenance windows, reaching the progress window Maint and the infection report
 * VirusWarn through them, loading them on first use and passing the time-stamp check on.
 */
#include "maintenance/Runner.h"

#include "maintenance/CaReport.h"
#include "maintenance/MaintStamp.h"
#include "maintenance/MaintenanceForms.h"

namespace maintenance {

Runner::Runner() : m_forms(std::make_unique<MaintenanceForms>()) {}

Runner::~Runner() = default;

Maint& Runner::maint() { return m_forms->Maint.get(); }

void Runner::setStatus(const QString& text) { maint().Label1->setText(text); }

// Loading a report that is loaded already does nothing.
void Runner::loadVirusWarn() { m_forms->VirusWarn.get(); }

void Runner::unloadVirusWarn() { m_forms->VirusWarn.unload(); }

// The namespace qualifier calls the free function of the same name; unqualified, the call would
// recurse into this member.
void Runner::CheckMaintRecent() { maintenance::CheckMaintRecent(); }

}  // namespace maintenance
