#pragma once
// The administration console: installs its windows into the main window's hooks.

namespace console {

void install();

}  // namespace console
