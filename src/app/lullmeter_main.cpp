// The main program.
#include "app/ArgumentText.h"
#include "app/HostMain.h"
#include "app/Programs.h"
#include "core/StartupSwitch.h"
#include "platform/linux/SystemInstallation.h"

#include <unistd.h>
#include <cstdio>

namespace {
constexpr int kRefusedStatus = 1;

// The service in a session has a desktop to serve, and the installation's agreement someone to
// accept it; the removal, the reset and a refused switch say everything on standard error as well,
// so that an administrator can give them over ssh.
app::Display displayFor(const QString& arguments) {
    switch (core::startupSwitch(arguments)) {
        case core::StartupSwitch::None:
        case core::StartupSwitch::Debug:
            return app::Display::Needed;
        case core::StartupSwitch::Install:
            return app::Display::Attended;
        case core::StartupSwitch::Uninstall:
        case core::StartupSwitch::Reset:
        case core::StartupSwitch::Invalid:
            break;
    }
    return app::Display::Optional;
}
}  // namespace

int main(int argc, char** argv) {
    const QString arguments = app::argumentText(argc, argv);
    // Installing and removing the machine's service is root's: anybody else is told so at once,
    // before any window, and nothing changes.
    const QString refusal = linuxbackend::SystemInstallation::refusal(arguments, ::geteuid() == 0);
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(refusal));
        return kRefusedStatus;
    }
    return app::runOnHost(
        argc, argv, app::FirstWindow::Later, [] { app::startProgram(QStringLiteral("lullmeter")); },
        app::Instances::OnePerSession, displayFor(arguments));
}
