/*
 * Maps a program name to its start: lullmeter starts the main program with a new maintenance
 * runner and console, and other names are matched against each update kind's program name.
 */
#include "app/Programs.h"

#include "console/Console.h"
#include "core/MainProgram.h"
#include "maintenance/Runner.h"
#include "updater/UpdateProgram.h"

#include <memory>

namespace app {

QStringList programNames() {
    return {QStringLiteral("lullmeter"), QStringLiteral("sollary"), QStringLiteral("quennet"),
            QStringLiteral("varrick")};
}

bool startProgram(const QString& name) {
    if (name == QStringLiteral("lullmeter")) {
        core::startMainProgram(std::make_unique<maintenance::Runner>(), std::make_unique<console::Console>());
        return true;
    }
    for (auto kind : {updater::UpdateKind::Security, updater::UpdateKind::Software, updater::UpdateKind::Drivers}) {
        if (name == updater::programName(kind)) {
            updater::startUpdateProgram(kind);
            return true;
        }
    }
    // Any other name, an empty one included, starts nothing.
    return false;
}

}  // namespace app
