#include "maintenance/Maintenance.h"

namespace maintenance {

void install() {}

}  // namespace maintenance
