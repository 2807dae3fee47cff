// The main program.
#include "app/HostMain.h"
#include "app/Programs.h"

int main(int argc, char** argv) {
    return app::runOnHost(
        argc, argv, app::FirstWindow::Later, [] { app::startProgram(QStringLiteral("lullmeter")); },
        app::Instances::OnePerSession);
}
