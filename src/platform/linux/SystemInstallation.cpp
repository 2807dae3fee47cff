#include "platform/linux/SystemInstallation.h"

#include "platform/OwnFiles.h"
#include "platform/linux/DBusCall.h"
#include "platform/linux/InstallFiles.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/LinuxServiceControl.h"
#include "platform/linux/PrintableText.h"
#include "platform/linux/SystemService.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace linuxbackend {

namespace {

using installfiles::Existing;

constexpr mode_t kPublicFileMode = 0644;
constexpr mode_t kStateFolderMode = 0755;
constexpr mode_t kDatabaseMode = 0600;
// The machine's drive C: holds the programs it has installed, and the reports of root's own sweeps;
// every user's instance starts those programs, and writes in a drive of its own.
constexpr mode_t kDriveCMode = 0755;
constexpr mode_t kSecretsMode = 0600;
constexpr int kSystemctlWait_ms = 15000;

const QString kSystemUnitFolder = QStringLiteral("/etc/systemd/system");
const QString kUserUnitFolder = QStringLiteral("/etc/systemd/user");
// What `systemctl --global enable` makes for a unit wanted by graphical-session.target.
const QString kUserWantsFolder = QStringLiteral("/etc/systemd/user/graphical-session.target.wants");
const QString kAutostartFolder = QStringLiteral("/etc/xdg/autostart");
const QString kBusPolicyFolder = QStringLiteral("/etc/dbus-1/system.d");
const QString kBusActivationFolder = QStringLiteral("/usr/share/dbus-1/system-services");
const QString kPolkitActionsFolder = QStringLiteral("/usr/share/polkit-1/actions");
// The system unit's CacheDirectory=, which systemd makes when the service first starts.
const QString kCacheFolder = QStringLiteral("/var/cache/lullmeter");

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLogindSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kBus = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");

constexpr char kInstallNeedsRoot[] = "installing the service needs an administrator: sudo lullmeter -install";
constexpr char kUninstallNeedsRoot[] = "removing the service needs an administrator: sudo lullmeter -uninstall";

void tellAdministrator(const char* line) { std::fprintf(stderr, "lullmeter: %s\n", line); }

bool refusedInstall(const QString& why) {
    qCDebug(lcLinux, "service not installed: %s", qUtf8Printable(why));
    return false;
}

}  // namespace

SystemInstallation::SystemInstallation(Setup setup)
    : m_setup(std::move(setup)),
      m_root(m_setup.systemRoot.isEmpty() ? QStringLiteral("/") : m_setup.systemRoot),
      m_stateFolder(m_setup.stateFolder.isEmpty() ? below(systemservice::kStateFolder) : m_setup.stateFolder) {}

QString SystemInstallation::below(const QString& absolute) const { return QDir::cleanPath(m_root + u'/' + absolute); }

QString SystemInstallation::systemUnitFile() const {
    return below(kSystemUnitFolder + u'/' + systemservice::kSystemUnit);
}
QString SystemInstallation::userUnitFile() const { return below(kUserUnitFolder + u'/' + systemservice::kUserUnit); }
QString SystemInstallation::userUnitWantsLink() const {
    return below(kUserWantsFolder + u'/' + systemservice::kUserUnit);
}
QString SystemInstallation::autostartFile() const { return below(kAutostartFolder + QStringLiteral("/lullmeter.desktop")); }
QString SystemInstallation::busPolicyFile() const {
    return below(kBusPolicyFolder + u'/' + systemservice::kBusName + QStringLiteral(".conf"));
}
QString SystemInstallation::busActivationFile() const {
    return below(kBusActivationFolder + u'/' + systemservice::kBusName + QStringLiteral(".service"));
}
QString SystemInstallation::polkitActionsFile() const {
    return below(kPolkitActionsFolder + QStringLiteral("/org.lullmeter.lullmeter1.policy"));
}

QStringList SystemInstallation::installedFiles() const {
    return {busPolicyFile(), busActivationFile(), polkitActionsFile(), systemUnitFile(),
            userUnitFile(),  userUnitWantsLink(), autostartFile()};
}

QString SystemInstallation::systemUnitText(const QString& programFolder, const QString& displayName,
                                           QString* refusal) {
    const QString exec =
        LinuxServiceControl::execStartProgram(programFolder + u'/' + systemservice::kDaemonProgram, refusal);
    if (exec.isEmpty()) return {};
    // The lockdown leaves what the service and the program it runs headless need: the state folder
    // (StateDirectory= is writable under ProtectSystem=strict), a private /tmp, the system bus (logind,
    // polkit, PackageKit and fwupd do the privileged work in their own daemons) and the network for
    // fwupd's metadata and firmware, which its library fetches into the cache folder. Stopping the unit
    // ends the whole control group, the headless program with it.
    return QStringLiteral(
               "[Unit]\n"
               "Description=%1 machine service\n"
               "\n"
               "[Service]\n"
               "Type=dbus\n"
               "BusName=%2\n"
               "ExecStart=%3\n"
               "Restart=on-failure\n"
               "KillMode=control-group\n"
               "StateDirectory=lullmeter\n"
               "StateDirectoryMode=0755\n"
               "RuntimeDirectory=lullmeter\n"
               "RuntimeDirectoryMode=0700\n"
               "CacheDirectory=lullmeter\n"
               "Environment=XDG_CACHE_HOME=%C/lullmeter\n"
               "ProtectSystem=strict\n"
               "ProtectHome=read-only\n"
               "PrivateTmp=yes\n"
               "NoNewPrivileges=yes\n"
               "ProtectKernelTunables=yes\n"
               "ProtectKernelModules=yes\n"
               "ProtectKernelLogs=yes\n"
               "ProtectControlGroups=yes\n"
               "RestrictSUIDSGID=yes\n"
               "RestrictRealtime=yes\n"
               "LockPersonality=yes\n"
               "RestrictAddressFamilies=AF_UNIX AF_INET AF_INET6 AF_NETLINK\n"
               "\n"
               "[Install]\n"
               "WantedBy=multi-user.target\n")
        .arg(displayName, systemservice::kBusName, exec);
}

QString SystemInstallation::userUnitText(const QString& programFolder, const QString& displayName, QString* refusal) {
    const QString exec = LinuxServiceControl::execStartProgram(programFolder + QStringLiteral("/lullmeter"), refusal);
    if (exec.isEmpty()) return {};
    // Enabled for every user, it would also start in a display manager's greeter session, whose
    // user is a system user.
    return QStringLiteral(
               "[Unit]\n"
               "Description=%1\n"
               "PartOf=graphical-session.target\n"
               "After=graphical-session.target\n"
               "ConditionUser=!@system\n"
               "\n"
               "[Service]\n"
               "ExecStart=%2\n"
               "\n"
               "[Install]\n"
               "WantedBy=graphical-session.target\n")
        .arg(displayName, exec);
}

QByteArray SystemInstallation::autostartText() {
    // Xfce, LXQt and MATE start no graphical-session.target, so the enabled unit would never start
    // with their sessions: their own autostart asks the user manager for it. Desktops whose user
    // manager runs the session (GNOME, Plasma) start the unit with the target and skip the entry.
    return QByteArrayLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Lullmeter\n"
        "Comment=Starts the Lullmeter service with the desktop session\n"
        "Exec=systemctl --user start lullmeter.service\n"
        "NoDisplay=true\n"
        "X-systemd-skip=true\n");
}

QByteArray SystemInstallation::busPolicyText() {
    // Every caller may call; each method checks its caller itself. Only root may own the name, so
    // no user can stand in for the service.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <policy user=\"root\">\n"
        "    <allow own=\"org.lullmeter.Lullmeter1\"/>\n"
        "  </policy>\n"
        "  <policy context=\"default\">\n"
        "    <deny own=\"org.lullmeter.Lullmeter1\"/>\n"
        "    <allow send_destination=\"org.lullmeter.Lullmeter1\" send_interface=\"org.lullmeter.Lullmeter1\"/>\n"
        "    <allow send_destination=\"org.lullmeter.Lullmeter1\"\n"
        "           send_interface=\"org.freedesktop.DBus.Introspectable\"/>\n"
        "    <allow send_destination=\"org.lullmeter.Lullmeter1\" send_interface=\"org.freedesktop.DBus.Properties\"/>\n"
        "    <allow send_destination=\"org.lullmeter.Lullmeter1\" send_interface=\"org.freedesktop.DBus.Peer\"/>\n"
        "  </policy>\n"
        "</busconfig>\n");
}

QByteArray SystemInstallation::busActivationText() {
    // The bus never starts the service itself: it asks systemd for the unit.
    return QByteArrayLiteral(
        "[D-BUS Service]\n"
        "Name=org.lullmeter.Lullmeter1\n"
        "Exec=/bin/false\n"
        "User=root\n"
        "SystemdService=lullmeter.service\n");
}

QByteArray SystemInstallation::polkitActionsText() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE policyconfig PUBLIC \"-//freedesktop//DTD PolicyKit Policy Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/PolicyKit/1/policyconfig.dtd\">\n"
        "<policyconfig>\n"
        "  <vendor>Lullmeter</vendor>\n"
        "  <action id=\"org.lullmeter.lullmeter1.administer\">\n"
        "    <description>Change the energy-saving settings of this PC</description>\n"
        "    <message>Authentication is required to reset or change the energy-saving settings of this PC</message>\n"
        "    <defaults>\n"
        "      <allow_any>auth_admin</allow_any>\n"
        "      <allow_inactive>auth_admin</allow_inactive>\n"
        "      <allow_active>auth_admin_keep</allow_active>\n"
        "    </defaults>\n"
        "  </action>\n"
        "  <action id=\"org.lullmeter.lullmeter1.update\">\n"
        "    <description>Install the updates found by the maintenance</description>\n"
        "    <message>Authentication is required to install updates</message>\n"
        "    <defaults>\n"
        "      <allow_any>no</allow_any>\n"
        "      <allow_inactive>no</allow_inactive>\n"
        "      <allow_active>yes</allow_active>\n"
        "    </defaults>\n"
        "  </action>\n"
        "  <action id=\"org.lullmeter.lullmeter1.maintenance\">\n"
        "    <description>Record the maintenance of this PC and see its anti-virus reports</description>\n"
        "    <message>Authentication is required to record the maintenance of this PC</message>\n"
        "    <defaults>\n"
        "      <allow_any>no</allow_any>\n"
        "      <allow_inactive>no</allow_inactive>\n"
        "      <allow_active>yes</allow_active>\n"
        "    </defaults>\n"
        "  </action>\n"
        "</policyconfig>\n");
}

void SystemInstallation::runSystemctl(const QStringList& arguments) {
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (systemctl.isEmpty()) return;
    if (const QString why = platform::whyNotRunnable(systemctl); !why.isEmpty()) {
        qCDebug(lcLinux, "systemctl is not started: %s", qUtf8Printable(why));
        return;
    }
    // A user whose manager does not answer is no failure of the installation: the unit starts with
    // that user's next session. Why it did not answer is for the debug log, not the administrator's
    // terminal.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(systemctl, arguments);
    if (!process.waitForFinished(kSystemctlWait_ms)) {
        qCDebug(lcLinux, "systemctl %s did not finish", qUtf8Printable(arguments.join(u' ')));
        process.kill();
        process.waitForFinished();
        return;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qCDebug(lcLinux, "systemctl %s: %s", qUtf8Printable(arguments.join(u' ')),
                qUtf8Printable(printableText(QString::fromLocal8Bit(process.readAll()).trimmed())));
}

bool SystemInstallation::callManager(const QString& method, const QVariantList& args) {
    return succeeded(callMethod(m_setup.systemBus, QStringLiteral("org.freedesktop.systemd1"),
                                QStringLiteral("/org/freedesktop/systemd1"),
                                QStringLiteral("org.freedesktop.systemd1.Manager"), method, args));
}

QStringList SystemInstallation::graphicalUserMachines() const {
    const QDBusMessage reply =
        callMethod(m_setup.systemBus, kLogind, kLogindPath, kLogindManager, QStringLiteral("ListSessions"));
    QStringList machines;
    if (!succeeded(reply) || reply.arguments().isEmpty()) return machines;
    const QDBusArgument sessions = reply.arguments().constFirst().value<QDBusArgument>();
    sessions.beginArray();
    while (!sessions.atEnd()) {
        QString id;
        uint uid = 0;
        QString user;
        QString seat;
        QDBusObjectPath path;
        sessions.beginStructure();
        sessions >> id >> uid >> user >> seat >> path;
        sessions.endStructure();
        const QString type = getProperty(m_setup.systemBus, kLogind, path.path(), kLogindSession, QStringLiteral("Type"))
                                 .toString();
        const QString sessionClass =
            getProperty(m_setup.systemBus, kLogind, path.path(), kLogindSession, QStringLiteral("Class")).toString();
        // A greeter's session is graphical too, but its user is the display manager's.
        if (sessionClass != u"user" || (type != u"x11" && type != u"wayland" && type != u"mir")) continue;
        // logind's user names are the system's; one that systemctl would read as an option is none.
        if (user.isEmpty() || user.startsWith(u'-') || user.contains(u'@')) continue;
        const QString machine = QStringLiteral("--machine=") + user + QStringLiteral("@.host");
        if (!machines.contains(machine)) machines << machine;
    }
    sessions.endArray();
    return machines;
}

void SystemInstallation::tellUserManagers(const QStringList& machines, const QStringList& command) {
    if (!m_setup.userManagers) return;
    for (const QString& machine : machines) m_setup.userManagers(QStringList{QStringLiteral("--user"), machine} + command);
}

void SystemInstallation::removeFiles() {
    for (const QString& file : installedFiles()) {
        QString why;
        if (!installfiles::removeFile(file, &why)) qCDebug(lcLinux, "not removed: %s", qUtf8Printable(why));
    }
}

bool SystemInstallation::install(const QString& displayName) {
    if (!m_setup.administrator) {
        tellAdministrator(kInstallNeedsRoot);
        return false;
    }
    if (QFileInfo::exists(systemUnitFile())) {
        tellAdministrator("the service is installed already; remove it first: sudo lullmeter -uninstall");
        return false;
    }
    QString refusal;
    const QString systemUnit = systemUnitText(m_setup.programFolder, displayName, &refusal);
    const QString userUnit = systemUnit.isEmpty() ? QString() : userUnitText(m_setup.programFolder, displayName, &refusal);
    if (userUnit.isEmpty()) {
        // Not a passing failure that a reboot mends: the administrator must move the program, so say why.
        qCWarning(lcLinux, "the service cannot be installed from %s: %s",
                  qUtf8Printable(printableText(m_setup.programFolder)), qUtf8Printable(refusal));
        return false;
    }
    QFile delivered(m_setup.programFolder + QStringLiteral("/bin/") + systemservice::kDatabaseFileName);
    const QString database = m_stateFolder + u'/' + systemservice::kDatabaseFileName;
    QByteArray deliveredDatabase;
    if (!QFileInfo::exists(database)) {
        if (!delivered.open(QIODevice::ReadOnly)) {
            tellAdministrator("the program folder holds no settings database (bin/data.mde) to install");
            return refusedInstall(delivered.fileName() + QStringLiteral(": ") + delivered.errorString());
        }
        deliveredDatabase = delivered.readAll();
    }

    QString why;
    // The machine's state first: a service that starts finds its database.
    const bool stateReady =
        installfiles::makeFolder(m_stateFolder, kStateFolderMode, &why) &&
        installfiles::writeFile(database, deliveredDatabase, kDatabaseMode, Existing::Keep, &why) &&
        installfiles::makeFolder(m_stateFolder + u'/' + systemservice::kDriveCFolderName, kDriveCMode, &why) &&
        installfiles::writeFile(m_stateFolder + u'/' + systemservice::kServiceSettingsFileName, {}, kPublicFileMode,
                                Existing::Keep, &why) &&
        // The installation's secrets are the service's alone now.
        installfiles::setModeIfPresent(m_setup.programFolder + QStringLiteral("/install.ini"), kSecretsMode, &why);
    if (!stateReady) return refusedInstall(why);

    const QList<std::pair<QString, QByteArray>> files{
        {busPolicyFile(), busPolicyText()},
        {busActivationFile(), busActivationText()},
        {polkitActionsFile(), polkitActionsText()},
        {systemUnitFile(), systemUnit.toUtf8()},
        {userUnitFile(), userUnit.toUtf8()},
        {autostartFile(), autostartText()},
    };
    bool written = true;
    for (const auto& [path, text] : files) {
        written = installfiles::makeParents(QFileInfo(path).path(), &why) &&
                  installfiles::writeFile(path, text, kPublicFileMode, Existing::Replace, &why);
        if (!written) break;
    }
    // The link's target is the unit's place on the machine, as systemctl writes it.
    written = written && installfiles::makeParents(QFileInfo(userUnitWantsLink()).path(), &why) &&
              installfiles::makeSymlink(kUserUnitFolder + u'/' + systemservice::kUserUnit, userUnitWantsLink(), &why);
    if (!written || !callManager(QStringLiteral("Reload"), {}) ||
        !callManager(QStringLiteral("EnableUnitFiles"), {QStringList{QString(systemservice::kSystemUnit)}, false, true})) {
        if (written) why = QStringLiteral("the system manager cannot be reached");
        removeFiles();
        return refusedInstall(why);
    }
    // The bus reads its policy when it is written, mostly; asking costs nothing.
    callMethod(m_setup.systemBus, kBus, kBusPath, kBus, QStringLiteral("ReloadConfig"));
    // A running user manager reads unit files only when told to: the new unit is unknown to it until then.
    const QStringList machines = m_setup.userManagers ? graphicalUserMachines() : QStringList();
    tellUserManagers(machines, {QStringLiteral("daemon-reload")});
    tellUserManagers(machines, {QStringLiteral("start"), QString(systemservice::kUserUnit)});
    return true;
}

QString SystemInstallation::refusal(const QString& arguments, bool administrator) {
    if (administrator) return {};
    const char* line = arguments == u"-install"     ? kInstallNeedsRoot
                       : arguments == u"-uninstall" ? kUninstallNeedsRoot
                                                    : nullptr;
    return line ? QStringLiteral("lullmeter: ") + QLatin1String(line) : QString();
}

bool SystemInstallation::uninstall() {
    if (!m_setup.administrator) {
        tellAdministrator(kUninstallNeedsRoot);
        return false;
    }
    const bool wasInstalled = QFileInfo::exists(systemUnitFile());
    const QStringList files = installedFiles();
    if (std::none_of(files.begin(), files.end(),
                     [](const QString& file) { return QFileInfo(file).isSymLink() || QFileInfo::exists(file); }))
        tellAdministrator("the service is not installed here: there is nothing to remove");
    const QStringList machines = m_setup.userManagers ? graphicalUserMachines() : QStringList();
    tellUserManagers(machines, {QStringLiteral("stop"), QString(systemservice::kUserUnit)});
    // The files go even when the manager cannot be told; its next reload forgets the unit.
    callManager(QStringLiteral("DisableUnitFiles"), {QStringList{QString(systemservice::kSystemUnit)}, false});
    removeFiles();
    // What the installation made or caused besides its files, where nothing else has come into it:
    // the user units' wants folder (made for the link where no other unit was wanted by the target)
    // and the service's cache. rmdir removes a folder only when it is empty.
    for (const QString& folder : {below(kUserWantsFolder), below(kCacheFolder)}) {
        if (::rmdir(QFile::encodeName(folder).constData()) == 0) continue;
        const int error = errno;
        if (error != ENOENT) qCDebug(lcLinux, "%s stays: %s", qUtf8Printable(folder), std::strerror(error));
    }
    callManager(QStringLiteral("Reload"), {});
    callMethod(m_setup.systemBus, kBus, kBusPath, kBus, QStringLiteral("ReloadConfig"));
    tellUserManagers(machines, {QStringLiteral("daemon-reload")});
    bool removed = wasInstalled;
    for (const QString& file : installedFiles()) removed = removed && !QFileInfo(file).isSymLink() && !QFileInfo::exists(file);
    return removed;
}

}  // namespace linuxbackend
