#include "console/Console.h"

namespace console {

void install() {}

}  // namespace console
