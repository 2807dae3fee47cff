#include "app/HostMain.h"

#include "app/ArgumentText.h"
#include "platform/linux/Backend.h"
#include "platform/linux/DisplayLoss.h"
#include "platform/linux/InstanceLock.h"
#include "platform/linux/OffscreenMessages.h"
#include "platform/linux/StartStyle.h"
#include "platform/linux/SystemService.h"
#include "runtime/QtRuntime.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace app {

namespace {
constexpr int kNoDisplayStatus = 1;

// Started by hand outside a desktop session, the program has no session bus. The D-Bus library
// would then autolaunch one through X11: dbus-launch and a dbus-daemon that outlive the program,
// and a folder ~/.dbus. An address no client can connect to stops that, for the programs this one
// starts as well. The user bus of a systemd login ($XDG_RUNTIME_DIR/bus, ours) needs no address:
// the libraries find it themselves.
void preventSessionBusAutolaunch() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode) &&
        bus.st_uid == ::geteuid())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Qt looks for a sandbox's marker in the user's runtime folder as it starts. Where no login made one
// (sudo, su, ssh) it says that XDG_RUNTIME_DIR is not set and takes a folder in /tmp instead: nothing
// the program needs, nor anything its user could act on. What Qt says of a runtime folder that is
// set but unusable (its owner, its permissions) still shows.
QtMessageHandler qtMessageHandler = nullptr;

void withoutUnsetRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    qtMessageHandler(type, context, message);
}

// A run that needs no display goes on without one as the machine's headless program does, on Qt's
// platform without a window system: its messages go to standard error, and nothing waits for an
// answer. A display that cannot be opened is none; nothing tries it again.
void runWithoutDisplay() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
}

// The other instance does the work: nothing failed.
constexpr int kAlreadyRunningStatus = 0;

// The service's own start (none, or the debug switch); the install, removal and reset switches
// must work beside a running service.
bool isServiceStart(const QString& arguments) { return arguments.isEmpty() || arguments == u"-debug"; }
}  // namespace

int runOnHost(int argc, char** argv, FirstWindow firstWindow, const std::function<void()>& start, Instances instances,
              Display display) {
    preventSessionBusAutolaunch();
    // Without a display Qt would abort with a core dump; one line says what is missing instead.
    const QString missing = linuxbackend::missingDisplay();
    if (!missing.isEmpty() && display == Display::Optional) {
        runWithoutDisplay();
    } else if (!missing.isEmpty()) {
        const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
        // A virtual display shows a window to nobody, who would never answer it.
        const bool attended = display == Display::Attended;
        QStringList command;
        if (!attended) command << QStringLiteral("xvfb-run -a");
        for (int i = 0; i < argc; ++i) command << QString::fromLocal8Bit(argv[i]);
        const char* advice = attended ? "Someone must answer its window, so run it in a graphical session"
                                      : "Run it in a graphical session, or on a virtual display";
        std::fprintf(stderr, "%s: %s. %s: %s\n", qUtf8Printable(program), qUtf8Printable(missing), advice,
                     qUtf8Printable(command.join(u' ')));
        return kNoDisplayStatus;
    }
    // Every window with text needs the font configuration, whose loading takes several milliseconds
    // and about 4 MiB that stay. A window shown at once (the update program's) has it ready when it
    // is begun beside the connection to the display; otherwise the first text loads it.
    std::jthread fontConfiguration;
    if (firstWindow == FirstWindow::AtOnce) fontConfiguration = std::jthread([] { FcInit(); });
    qtMessageHandler = qInstallMessageHandler(withoutUnsetRuntimeFolderNote);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessageHandler);
    linuxbackend::quietOffscreenPlatform();
    const linuxbackend::NormalEndAtDisplayLoss displayLossEndsNormally;
    // The main window is never shown; closing the last visible window must not end the service.
    application.setQuitOnLastWindowClosed(false);
    application.setApplicationName(QStringLiteral("Lullmeter"));
    rt::QtRuntime runtime;
    rt::setRuntime(&runtime);

    linuxbackend::Options options;
    options.arguments = argumentText(argc, argv);
    options.startupWindowStyle = linuxbackend::takeStartStyleFromEnvironment();
    // Installed as the machine's service, the settings and the updates are its privileged part's.
    options.settingsService = linuxbackend::systemservice::installed(QDBusConnection::systemBus());
    // Root's -install and -uninstall are the machine's installation, before there is a service to ask.
    const bool installs = options.arguments == u"-install" || options.arguments == u"-uninstall";
    options.systemMode = (installs && ::geteuid() == 0) || options.settingsService;
    options.serviceStart = instances == Instances::OnePerSession && isServiceStart(options.arguments);
    // Taken before the backend and the program start, so that a second instance changes nothing.
    std::unique_ptr<linuxbackend::InstanceLock> oneInstance;
    if (options.serviceStart) {
        oneInstance = std::make_unique<linuxbackend::InstanceLock>(
            options.runtimeFolder, linuxbackend::InstanceLock::keyOf(QDBusConnection::systemBus(), options.sessionId,
                                                                     qEnvironmentVariable("DISPLAY")));
        if (oneInstance->state() == linuxbackend::InstanceLock::State::HeldElsewhere) {
            std::fprintf(stderr, "%s: already running in this session (process %lld); this one ends\n",
                         qUtf8Printable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
                         static_cast<long long>(oneInstance->holder()));
            return kAlreadyRunningStatus;
        }
    }
    auto backend = linuxbackend::createBackend(options);
    platform::install(&backend->platform());

    start();
    const int code = application.exec();
    platform::install(nullptr);
    return code;
}

}  // namespace app
