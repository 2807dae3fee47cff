#include "platform/linux/Backend.h"

#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/LinuxEventLog.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxInput.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/LinuxPower.h"
#include "platform/linux/LinuxProcesses.h"
#include "platform/linux/LinuxProcessorCounter.h"
#include "platform/linux/LinuxScreenSaver.h"
#include "platform/linux/LinuxServiceControl.h"
#include "platform/linux/LinuxServiceManager.h"
#include "platform/linux/LinuxSettingsService.h"
#include "platform/linux/LinuxSystem.h"
#include "platform/linux/LinuxTray.h"
#include "platform/linux/LinuxUpdateAgent.h"
#include "platform/linux/LoginSessions.h"
#include "platform/linux/RuntimeFolder.h"
#include "platform/linux/ServiceUpdateAgent.h"
#include "platform/linux/SystemService.h"
#include "platform/linux/UserDrive.h"
#include "platform/linux/XConnection.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace linuxbackend {

namespace {
// What the companion's window is called, followed by the user's name.
const QString kCompanionTitlePrefix = QStringLiteral("Lullmate - ");
const QString kLoggedUserFile = QStringLiteral("bin\\user");
}  // namespace

struct Backend::Facilities {
    std::unique_ptr<XConnection> x;
    std::unique_ptr<XConnection> desktopX;  // the desktop reads its events on a connection of its own
    std::unique_ptr<LinuxFiles> files;
    std::unique_ptr<LinuxSystem> system;
    std::unique_ptr<LinuxEventLog> eventLog;
    std::unique_ptr<LinuxPower> power;
    std::unique_ptr<LinuxServiceControl> service;
    std::unique_ptr<LinuxServiceManager> serviceManager;
    std::unique_ptr<LinuxProcesses> processes;
    std::unique_ptr<LinuxDesktop> desktop;
    std::unique_ptr<LinuxInput> input;
    std::unique_ptr<LinuxProcessorCounter> cpu;
    std::unique_ptr<LinuxScreenSaver> screenSaver;
    std::unique_ptr<LinuxTray> tray;
    std::unique_ptr<platform::UpdateAgent> updates;
    std::unique_ptr<LinuxSettingsService> settings;
};

QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

Backend::Backend() : m_facilities(std::make_unique<Facilities>()) {}

Backend::~Backend() = default;

QString missingDisplay() {
    const QString qtPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!qtPlatform.isEmpty() && !qtPlatform.startsWith(QLatin1String("xcb"))) return {};
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) return QStringLiteral("no X display: DISPLAY is not set");
    if (!XConnection().isOpen()) return QStringLiteral("the X display \"%1\" cannot be opened").arg(display);
    return {};
}

namespace {

// The user of this program's graphical session; "" when the program runs in none. A logind that is
// there but does not answer proves nobody absent: a program on a display takes its own user for the
// one logged on, so that the energy save locks and sleeps rather than powering the PC off under
// them. (Without any logind nothing powers the PC off either way.)
QString loggedOnUser(const QDBusConnection& systemBus, const Options& options) {
    QDBusError failure;
    const std::optional<LoginSession> own = LoginSessions(systemBus, options.sessionId).own(&failure);
    if (own) return own->isGraphicalUser() ? own->user : QString();
    const bool onADisplay = !options.xDisplay.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!failure.isValid() || LoginSessions::logindAbsent(failure) || !onADisplay) return {};
    const struct passwd* account = ::getpwuid(::geteuid());
    const QString user = account ? QString::fromLocal8Bit(account->pw_name) : QString::number(::geteuid());
    qCWarning(lcLinux, "logind cannot tell this program's session (%s: %s); its user %s counts as logged on",
              qUtf8Printable(failure.name()), qUtf8Printable(failure.message()), qUtf8Printable(user));
    return user;
}

}  // namespace

std::unique_ptr<Backend> createBackend(const Options& options) {
    const QString programFolder = options.programFolder.isEmpty() ? executableFolder() : options.programFolder;
    const QString systemRoot = options.systemRoot.isEmpty() ? QStringLiteral("/") : options.systemRoot;
    const QString stateFolder = options.stateFolder.isEmpty()
                                    ? QDir::cleanPath(systemRoot + u'/' + systemservice::kStateFolder)
                                    : options.stateFolder;
    // Installed as the machine's service, the maintenance time stamp is the machine's, one for every
    // instance of the program, and so is drive C: for root's instances; a user's instance writes in a
    // drive of the user's own, where the machine's installed programs show. Otherwise both stay
    // beside the program.
    const bool rootProcess = ::geteuid() == 0;
    const QString machineDriveC = stateFolder + u'/' + systemservice::kDriveCFolderName;
    const bool ownDrive = options.driveCRoot.isEmpty() && options.systemMode && !rootProcess;
    const QString driveC = !options.driveCRoot.isEmpty() ? options.driveCRoot
                           : !options.systemMode         ? programFolder + QStringLiteral("/drive_c")
                           : rootProcess                 ? machineDriveC
                                                         : ownDriveC(options.userStateFolder);
    const QDBusConnection systemBus = options.systemBus.value_or(QDBusConnection::systemBus());
    const QDBusConnection sessionBus = options.sessionBus.value_or(QDBusConnection::sessionBus());

    auto backend = std::make_unique<Backend>();
    Backend::Facilities& p = *backend->m_facilities;
    p.x = std::make_unique<XConnection>(options.xDisplay);
    p.files = std::make_unique<LinuxFiles>(programFolder, driveC, ownDrive ? machineDriveC : QString());
    if (options.systemMode)
        p.files->mapFile(QStringLiteral("bin\\maint.inf"), stateFolder + u'/' + systemservice::kMaintStampFileName);
    p.system = std::make_unique<LinuxSystem>(systemBus, options.arguments, true, options.startupWindowStyle);
    p.eventLog = std::make_unique<LinuxEventLog>(options.journalSocket);
    p.power = std::make_unique<LinuxPower>(systemBus, *p.system, options.powerDryRun, options.sessionId);
    SystemInstallation::Setup installation;
    installation.programFolder = programFolder;
    installation.systemRoot = systemRoot;
    installation.stateFolder = stateFolder;
    installation.systemBus = systemBus;
    installation.administrator = ::geteuid() == 0;
    if (options.reachUserSessions) installation.userManagers = &SystemInstallation::runSystemctl;
    p.service = std::make_unique<LinuxServiceControl>(installation, options.systemMode, *p.eventLog);
    // Installed as the machine's service, the program is the system manager's unit; otherwise (a
    // debug run, a test) the user manager's.
    p.serviceManager = std::make_unique<LinuxServiceManager>(options.systemMode ? systemBus : sessionBus);
    p.processes = std::make_unique<LinuxProcesses>(*p.files);
    p.desktopX = std::make_unique<XConnection>(options.xDisplay);
    p.desktop = std::make_unique<LinuxDesktop>(*p.desktopX);
    // A user at a graphical desktop is logged on: the energy-save sequence knows it by the
    // companion's window and reads the user's name from the user file, which on Windows a
    // companion program keeps. Here the program in the user's session stands in for both.
    if (const QString user = loggedOnUser(systemBus, options); !user.isEmpty()) {
        p.desktop->setCompanionTitle(kCompanionTitlePrefix + user);
        const QString userFile = writeLoggedUserFile(options.runtimeFolder, user);
        if (!userFile.isEmpty()) p.files->mapFile(kLoggedUserFile, userFile);
    }
    p.input = std::make_unique<LinuxInput>(*p.x);
    p.cpu = std::make_unique<LinuxProcessorCounter>();
    p.screenSaver = std::make_unique<LinuxScreenSaver>(*p.x);
    p.tray = std::make_unique<LinuxTray>();
    if (options.settingsService) {
        p.settings = std::make_unique<LinuxSettingsService>(systemBus);
        // Only the service opens it; a message that names the program's database names this file.
        p.files->mapFile(QStringLiteral("bin\\data.mde"), stateFolder + u'/' + systemservice::kDatabaseFileName);
        p.updates = std::make_unique<ServiceUpdateAgent>(systemBus);
        p.system->setAdministratorCheck([settings = p.settings.get()] { return settings->isAdministrator(); });
        // Before the program's first look at the reports, a few seconds after its start.
        if (ownDrive && options.serviceStart) receiveSweepReports(p.settings->takeSweepReports(), driveC);
    } else {
        p.updates = std::make_unique<LinuxUpdateAgent>(systemBus);
    }

    platform::Platform& platform = backend->m_platform;
    platform.power = p.power.get();
    platform.eventLog = p.eventLog.get();
    platform.service = p.service.get();
    platform.serviceManager = p.serviceManager.get();
    platform.processes = p.processes.get();
    platform.files = p.files.get();
    platform.desktop = p.desktop.get();
    platform.input = p.input.get();
    platform.cpu = p.cpu.get();
    platform.screenSaver = p.screenSaver.get();
    platform.tray = p.tray.get();
    platform.updates = p.updates.get();
    platform.system = p.system.get();
    platform.settings = p.settings.get();
    return backend;
}

}  // namespace linuxbackend
