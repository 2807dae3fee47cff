#pragma once
// The path of a `file`, `delete` or `expect file` statement (and of a declared program's file): a
// Windows path on the simulated machine's drive C:, its only drive. A host path, another drive or a
// relative name would reach past the simulated drive into the machine running the scenario, so it
// fails at its line. ".." never climbs above the drive's root (platform::DriveMap).

#include "ArgReader.h"

#include <QString>

namespace scenario {

// Whether a path, placeholders expanded, lies on drive C: ("C:\...", "c:...", "\...").
bool onSimulatedDrive(const QString& expandedPath);

// Reads the path in quotes as written (placeholders are expanded where it is used).
QString drivePath(ArgReader& args, const char* what);

}  // namespace scenario
