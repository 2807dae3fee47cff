#pragma once
// The maintenance runner: installs its procedures into the main window's hooks.

namespace maintenance {

void install();

}  // namespace maintenance
