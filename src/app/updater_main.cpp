// One source for the three update programs; UPDATE_KIND selects the kind at compile time.
#include "app/HostMain.h"
#include "updater/UpdateProgram.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    return app::runOnHost(argc, argv, app::FirstWindow::AtOnce, [] {
        constexpr updater::UpdateKind kind = updater::UpdateKind::UPDATE_KIND;
        // The program's product name and version, as its version information gives them.
        QCoreApplication::setApplicationName(updater::kindTexts(kind).productName);
        QCoreApplication::setApplicationVersion(QLatin1String(updater::kProductVersion));
        updater::startUpdateProgram(kind);
    });
}
