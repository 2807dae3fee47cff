#include "maintenance/Runner.h"

#include "maintenance/MaintStamp.h"

namespace maintenance {

void Runner::CheckMaintRecent() { maintenance::CheckMaintRecent(); }

}  // namespace maintenance
