#pragma once
// Registers the real programs' entry points with the scenario runner.

namespace scenario {

void registerPrograms();

}  // namespace scenario
