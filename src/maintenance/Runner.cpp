#include "maintenance/Runner.h"

#include "maintenance/MaintStamp.h"
#include "maintenance/MaintenanceForms.h"

namespace maintenance {

Runner::Runner() : m_forms(std::make_unique<MaintenanceForms>()) {}

Runner::~Runner() = default;

Maint& Runner::maint() { return m_forms->Maint.get(); }

void Runner::setStatus(const QString& text) { maint().Label1->setText(text); }

// The infection report is not built yet.
void Runner::loadVirusWarn() {}

void Runner::unloadVirusWarn() {}

void Runner::CheckMaintRecent() { maintenance::CheckMaintRecent(); }

}  // namespace maintenance
