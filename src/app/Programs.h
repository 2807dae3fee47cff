#pragma once
// Entry points of the four programs, wired with every library they need. The executables and the
// scenario runner start the programs through these, after installing a runtime and a platform.

#include <QString>
#include <QStringList>

namespace app {

// "lullmeter", "sollary", "quennet", "varrick"
QStringList programNames();
// Starts the named program; false when the name is unknown.
bool startProgram(const QString& name);

}  // namespace app
