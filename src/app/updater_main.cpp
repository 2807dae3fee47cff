// One source for the three update programs; UPDATE_KIND selects the kind at compile time.
#include "app/HostMain.h"
#include "updater/UpdateProgram.h"

int main(int argc, char** argv) {
    return app::runOnHost(argc, argv, [] { updater::startUpdateProgram(updater::UpdateKind::UPDATE_KIND); });
}
