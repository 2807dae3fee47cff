#pragma once
#include <QString>

namespace updater {

// The build parameter of the update program: which class of updates it handles.
enum class UpdateKind { Software, Security, Drivers };

// "sollary", "quennet", "varrick"
QString programName(UpdateKind kind);

}  // namespace updater
