// The main program.
#include "app/ArgumentText.h"
#include "app/HostMain.h"
#include "app/Programs.h"
#include "platform/linux/SystemInstallation.h"

#include <unistd.h>
#include <cstdio>

namespace {
constexpr int kRefusedStatus = 1;
}  // namespace

int main(int argc, char** argv) {
    // Installing and removing the machine's service is root's: anybody else is told so at once,
    // before any window, and nothing changes.
    const QString refusal = linuxbackend::SystemInstallation::refusal(app::argumentText(argc, argv), ::geteuid() == 0);
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(refusal));
        return kRefusedStatus;
    }
    return app::runOnHost(
        argc, argv, app::FirstWindow::Later, [] { app::startProgram(QStringLiteral("lullmeter")); },
        app::Instances::OnePerSession);
}
