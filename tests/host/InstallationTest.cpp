// The administrator's installation below a temporary root folder, with the system manager and logind
// faked on the private bus.

#include "FakeLoginSessions.h"
#include "FakeSystemd.h"
#include "PrivateBus.h"
#include "platform/linux/Backend.h"
#include "platform/linux/LinuxServiceManager.h"
#include "platform/linux/SystemInstallation.h"

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace linuxbackend;

namespace hosttest {
namespace {

// Reads the whole file as UTF-8 text; a file that cannot be opened gives an empty string, so a
// missing file and an empty one look the same to the checks that use this.
QString installedText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Closes before setting the mode so the bytes are on disk first; the mode is set with chmod
// afterwards, so the result does not depend on the umask. Returns false on a failed open, a short
// write or a failed chmod.
bool writeProgram(const QString& path, const QByteArray& text, QFileDevice::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
    file.close();
    return file.setPermissions(permissions);
}

// The permission bits (with set-id and sticky bits) of a file or folder; -1 when there is none.
int modeOf(const QString& path) {
    // lstat rather than stat, so a symbolic link reports its own mode and not its target's;
    // masking with 07777 drops the file-type bits, e.g. a folder's st_mode 040755 gives 0755.
    struct stat st{};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

// Every file and link below a folder, relative to it.
QStringList filesBelow(const QString& folder) {
    // Lists files, links (QDir::System also lists dangling links) and hidden entries, but never
    // folders, so an empty folder leaves no trace here; tests that care about folders check them
    // with isDir.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    // Sorted so the result can be compared with a literal list written in alphabetical order.
    files.sort();
    return files;
}

// Owner rwx, group r-x, other r-x: 0755. kReadable below is owner rw, group r, other r: 0644.
constexpr QFileDevice::Permissions kExecutable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kReadable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// A program folder as `cmake --install` lays it out, as far as the installation reads it.
bool layOutInstalledPrograms(const QString& folder) {
    // The bin folder must exist before data.mde is written into it; the && chain stops at the
    // first step that fails. The two scripts only exit 0 and stand in for the programs.
    return QDir().mkpath(folder + QStringLiteral("/bin")) &&
           writeProgram(folder + QStringLiteral("/lullmeter"), "#!/bin/sh\nexit 0\n", kExecutable) &&
           writeProgram(folder + QStringLiteral("/lullmeterd"), "#!/bin/sh\nexit 0\n", kExecutable) &&
           writeProgram(folder + QStringLiteral("/bin/data.mde"), "delivered database", kReadable) &&
           writeProgram(folder + QStringLiteral("/install.ini"), "[Installation]\n", kReadable);
}

// The umask of an administrator who keeps everything to himself: the installation's modes are its own.
class StrictUmask {
public:
    // umask returns the mask it replaces, which the destructor puts back. While this object lives,
    // a file created with 0666 ends up 0600, so any 0644 or 0755 seen afterwards was set by the
    // code under test.
    StrictUmask() : m_before(::umask(077)) {}
    ~StrictUmask() { ::umask(m_before); }

private:
    mode_t m_before;
};

class InstallationTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        // Fills m_log with the calls the fake manager receives and hands its service object to
        // m_service; a null result means the fake could not be started.
        m_systemd = startFakeSystemd(m_log, m_service);
        ASSERT_NE(m_systemd, nullptr);
        // This connection is what setup() passes as the system bus, so every manager call of the
        // installation reaches the fake.
        m_bus = std::make_unique<QDBusConnection>(backendConnection());
        ASSERT_TRUE(m_root.isValid());
        // The program folder lies in a second temporary folder, outside m_root, so listings of
        // m_root never include the programs themselves.
        m_program = m_programs.path() + QStringLiteral("/lib/lullmeter");
        ASSERT_TRUE(layOutInstalledPrograms(m_program));
    }

    // administrator defaults to true; the refusal tests pass false to check that nothing is
    // written.
    SystemInstallation::Setup setup(bool administrator = true) const {
        SystemInstallation::Setup s;
        s.programFolder = m_program;
        s.systemRoot = m_root.path();
        s.systemBus = *m_bus;
        s.administrator = administrator;
        return s;
    }
    // Plain concatenation: absolute must begin with '/', e.g. at("/etc/systemd") gives
    // "<root>/etc/systemd".
    QString at(const QString& absolute) const { return m_root.path() + absolute; }
    // state(QString()) gives the state folder itself with a trailing slash, which mkpath accepts.
    QString state(const QString& name) const { return at(QStringLiteral("/var/lib/lullmeter/") + name); }

    // Each call reaches this log as one line such as "Reload" or "StopUnit lullmeter.service
    // replace", in the order the fake received it.
    CallLog m_log;
    std::unique_ptr<FakeService> m_service;
    FakeSystemd* m_systemd = nullptr;
    std::unique_ptr<QDBusConnection> m_bus;
    QTemporaryDir m_root;
    QTemporaryDir m_programs;
    QString m_program;
};

TEST_F(InstallationTest, InstallWritesEachFileWithItsModeAndEnablesTheSystemUnit) {
    SystemInstallation installation(setup());
    {
        // The install runs under umask 077, so each expected mode below must come from the
        // installation setting it, not from the default.
        StrictUmask umask;
        ASSERT_TRUE(installation.install(QStringLiteral("Lullmeter")));
    }
    const struct {
        const char* path;  // below the root; "@" = the program folder
        int mode;
        std::vector<const char*> lines;  // each a whole line of the file
    } files[] = {
        {"/etc/systemd/system/lullmeter.service",
         0644,
         {"Type=dbus", "BusName=org.lullmeter.Lullmeter1", "ExecStart=@/lullmeterd", "StateDirectory=lullmeter",
          "StateDirectoryMode=0755", "KillMode=control-group", "ProtectSystem=strict", "ProtectHome=read-only",
          "PrivateTmp=yes", "NoNewPrivileges=yes", "WantedBy=multi-user.target"}},
        {"/etc/systemd/user/lullmeter.service",
         0644,
         {"ExecStart=@/lullmeter", "PartOf=graphical-session.target", "After=graphical-session.target",
          "WantedBy=graphical-session.target"}},
        // Xfce, LXQt and MATE never start graphical-session.target: the session's own autostart asks
        // the user manager for the unit, and desktops whose manager runs the session skip the entry.
        {"/etc/xdg/autostart/lullmeter.desktop",
         0644,
         {"[Desktop Entry]", "Type=Application", "Exec=systemctl --user start lullmeter.service",
          "X-systemd-skip=true"}},
        {"/etc/dbus-1/system.d/org.lullmeter.Lullmeter1.conf", 0644, {}},
        {"/usr/share/dbus-1/system-services/org.lullmeter.Lullmeter1.service",
         0644,
         {"[D-BUS Service]", "Name=org.lullmeter.Lullmeter1", "Exec=/bin/false", "User=root",
          "SystemdService=lullmeter.service"}},
        {"/usr/share/polkit-1/actions/org.lullmeter.lullmeter1.policy", 0644, {}},
        {"/var/lib/lullmeter", 0755, {}},
        {"/var/lib/lullmeter/data.mde", 0600, {"delivered database"}},
        {"/var/lib/lullmeter/drive_c", 0755, {}},
        {"/var/lib/lullmeter/service.ini", 0644, {}},
        {"@/install.ini", 0600, {"[Installation]"}},
    };
    for (const auto& f : files) {
        QString path = QString::fromUtf8(f.path);
        // "@/install.ini" becomes the program folder plus "/install.ini"; every other path is
        // taken below the temporary root.
        path = path.startsWith(u'@') ? path.replace(u'@', m_program) : at(path);
        SCOPED_TRACE(path.toStdString());
        // On failure the mode is printed in octal so it reads like the expected 0644 or 0600.
        EXPECT_EQ(modeOf(path), f.mode) << std::oct << modeOf(path);
        struct stat st{};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        // Compared with the effective user, so the test holds both under root and under an
        // ordinary user.
        EXPECT_EQ(st.st_uid, ::geteuid());
        // Split into whole lines so "Type=dbus" matches only a line that is exactly that; folders
        // read as empty text and have no expected lines.
        const QStringList lines = installedText(path).split(u'\n');
        for (const char* line : f.lines)
            EXPECT_TRUE(lines.contains(QString::fromUtf8(line).replace(u'@', m_program))) << line;
    }
    // Nothing the installation lays out can be written by anyone but root: no user's file can be
    // made or changed where root's processes run and read.
    QDirIterator below(m_root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    // Checks every entry below the root, folders included, not only the ones in the table above.
    while (below.hasNext()) {
        const QString path = below.next();
        // Links are skipped because lstat reports 0777 for every link whatever its target allows.
        if (QFileInfo(path).isSymLink()) continue;
        // 022 is group write plus other write; either bit would let a user other than the owner
        // change the entry.
        EXPECT_EQ(modeOf(path) & 022, 0) << path.toStdString() << " " << std::oct << modeOf(path);
    }
    // The installation must not write the maintenance stamp; its absence is checked after a full
    // install.
    EXPECT_FALSE(QFileInfo::exists(state(QStringLiteral("maint.inf")))) << "the service makes the stamp";
    // Enabled for every user as `systemctl --global enable` does it.
    EXPECT_EQ(QFileInfo(at(QStringLiteral("/etc/systemd/user/graphical-session.target.wants/lullmeter.service")))
                  .symLinkTarget(),
              QStringLiteral("/etc/systemd/user/lullmeter.service"));
    // Exactly these two calls, in this order: a reload, then the enable with the fake's rendering
    // of its two flag arguments.
    EXPECT_EQ(m_log.all(),
              (QStringList{QStringLiteral("Reload"), QStringLiteral("EnableUnitFiles lullmeter.service 0 1")}));

    // A second install over the first must report failure.
    EXPECT_FALSE(installation.install(QStringLiteral("Lullmeter"))) << "installed already";
}

TEST_F(InstallationTest, AnExistingDatabaseAndTimeStampAreKept) {
    ASSERT_TRUE(QDir().mkpath(state(QString())));
    // An earlier installation shared the machine's drive C: with every user.
    ASSERT_TRUE(QDir().mkpath(state(QStringLiteral("drive_c"))));
    // 01777 is world-writable with the sticky bit; the expectation of 0755 at the end shows the
    // install tightens an existing folder rather than keeping its mode.
    ASSERT_EQ(::chmod(QFile::encodeName(state(QStringLiteral("drive_c"))).constData(), 01777), 0);
    // Written with 0644; the install must keep the content and still bring the mode down to 0600.
    ASSERT_TRUE(writeProgram(state(QStringLiteral("data.mde")), "this machine's settings", kReadable));
    ASSERT_TRUE(writeProgram(state(QStringLiteral("maint.inf")), "05.03.2024 02:10:00", kReadable));
    // Without the delivered database too: nothing needs it.
    ASSERT_TRUE(QFile::remove(m_program + QStringLiteral("/bin/data.mde")));
    SystemInstallation installation(setup());
    ASSERT_TRUE(installation.install(QStringLiteral("Lullmeter")));
    EXPECT_EQ(installedText(state(QStringLiteral("data.mde"))), QStringLiteral("this machine's settings"));
    EXPECT_EQ(modeOf(state(QStringLiteral("data.mde"))), 0600);
    EXPECT_EQ(installedText(state(QStringLiteral("maint.inf"))), QStringLiteral("05.03.2024 02:10:00"));
    EXPECT_EQ(modeOf(state(QStringLiteral("drive_c"))), 0755);
}

TEST_F(InstallationTest, WithoutAnyDatabaseNothingIsInstalled) {
    ASSERT_TRUE(QFile::remove(m_program + QStringLiteral("/bin/data.mde")));
    SystemInstallation installation(setup());
    EXPECT_FALSE(installation.install(QStringLiteral("Lullmeter")));
    // No file or link below the root; with the empty manager log this shows the refusal came
    // before any step.
    EXPECT_EQ(filesBelow(m_root.path()), QStringList());
    EXPECT_TRUE(m_log.all().isEmpty());
}

TEST_F(InstallationTest, ANonAdministratorIsToldToUseSudoAndNothingIsWritten) {
    SystemInstallation installation(setup(false));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(installation.install(QStringLiteral("Lullmeter")));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lullmeter: installing the service needs an administrator: sudo lullmeter -install\n");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(installation.uninstall());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lullmeter: removing the service needs an administrator: sudo lullmeter -uninstall\n");
    // Unlike filesBelow, entryList also shows folders, so not even an empty folder may have been
    // made.
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The program folder keeps the 0644 it was laid out with; an administrator's install turns it
    // into 0600.
    EXPECT_EQ(modeOf(m_program + QStringLiteral("/install.ini")), 0644);
    EXPECT_TRUE(m_log.all().isEmpty());
}

TEST_F(InstallationTest, UninstallRemovesWhatInstallWroteAndKeepsTheMachinesState) {
    SystemInstallation installation(setup());
    ASSERT_TRUE(installation.install(QStringLiteral("Lullmeter")));
    // Settings written after the install stand for the machine's own state, which the removal must
    // keep.
    ASSERT_TRUE(writeProgram(state(QStringLiteral("service.ini")), "[Parameters]\nTimerInterval=1000\n", kReadable));
    EXPECT_TRUE(installation.uninstall());
    // Only the two state files survive; every unit, policy and autostart file is gone.
    EXPECT_EQ(filesBelow(m_root.path()),
              (QStringList{QStringLiteral("var/lib/lullmeter/data.mde"), QStringLiteral("var/lib/lullmeter/service.ini")}));
    EXPECT_TRUE(QFileInfo(state(QStringLiteral("drive_c"))).isDir());
    EXPECT_EQ(installedText(state(QStringLiteral("data.mde"))), QStringLiteral("delivered database"));
    EXPECT_TRUE(installedText(state(QStringLiteral("service.ini"))).contains(QStringLiteral("TimerInterval=1000")));
    // mid(2) skips the Reload and EnableUnitFiles made by the install, leaving only the removal's
    // calls.
    EXPECT_EQ(m_log.all().mid(2), (QStringList{QStringLiteral("DisableUnitFiles lullmeter.service 0"),
                                               QStringLiteral("Reload")}));
    ::testing::internal::CaptureStderr();
    // A second removal finds nothing installed, fails and says so on stderr.
    EXPECT_FALSE(installation.uninstall()) << "nothing is installed";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lullmeter: the service is not installed here: there is nothing to remove\n");
}

// The folders the installation made or caused go with it when nothing else is in them: the wants
// folder of the user units and the service's cache, which systemd makes at its first start.
TEST_F(InstallationTest, UninstallRemovesTheFoldersItLeavesEmptyAndNoOther) {
    const QString wants = at(QStringLiteral("/etc/systemd/user/graphical-session.target.wants"));
    const QString cache = at(QStringLiteral("/var/cache/lullmeter"));
    const struct {
        const char* name;
        const char* otherUnit;    // another unit enabled in the wants folder, or none
        const char* cachedFile;   // what the service left in its cache, or none
    } cases[] = {
        {"both empty", nullptr, nullptr},
        {"another unit wanted, cache empty", "pipewire.service", nullptr},
        {"cache holds a file", nullptr, "metadata.xml.zst"},
    };
    // Each case installs again into the same root; the clean-up at the end of the loop deletes
    // both folders so the next case starts as the first did.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemInstallation installation(setup());
        ASSERT_TRUE(installation.install(QStringLiteral("Lullmeter")));
        // The cache folder is made here as the service's first start would make it.
        ASSERT_TRUE(QDir().mkpath(cache));
        if (c.otherUnit) {
            // A symbolic link to a target that need not exist; QFileInfo::isSymLink still reports
            // it, which is all the later check needs.
            ASSERT_TRUE(QFile::link(QStringLiteral("/usr/lib/systemd/user/") + QLatin1String(c.otherUnit),
                                    wants + u'/' + QLatin1String(c.otherUnit)));
        }
        if (c.cachedFile) {
            ASSERT_TRUE(writeProgram(cache + u'/' + QLatin1String(c.cachedFile), "cached", kReadable));
        }
        ASSERT_TRUE(installation.uninstall());
        // The wants folder survives only when a link of another unit is left in it.
        EXPECT_EQ(QFileInfo(wants).isDir(), c.otherUnit != nullptr);
        if (c.otherUnit) {
            EXPECT_TRUE(QFileInfo(wants + u'/' + QLatin1String(c.otherUnit)).isSymLink());
        }
        EXPECT_EQ(QFileInfo(cache).isDir(), c.cachedFile != nullptr);
        if (c.cachedFile) {
            EXPECT_EQ(installedText(cache + u'/' + QLatin1String(c.cachedFile)), QStringLiteral("cached"));
        }
        // Only folders the installation made or caused may go; their parent stays.
        EXPECT_TRUE(QFileInfo(at(QStringLiteral("/etc/systemd/user"))).isDir()) << "the system's own folder stays";
        EXPECT_TRUE(QFileInfo(state(QStringLiteral("data.mde"))).isFile());
        QDir(wants).removeRecursively();
        QDir(cache).removeRecursively();
    }
}

TEST_F(InstallationTest, NoUnitIsLeftWhenTheSystemManagerCannotBeReached) {
    SystemInstallation::Setup s = setup();
    // A connection looked up by a name that was never connected, so no call reaches any manager.
    s.systemBus = QDBusConnection(QStringLiteral("none"));
    SystemInstallation installation(s);
    EXPECT_FALSE(installation.install(QStringLiteral("Lullmeter")));
    // lstat finding nothing (-1) for every file the installation lists shows none of them was left
    // behind.
    for (const QString& file : installation.installedFiles())
        EXPECT_EQ(modeOf(file), -1) << file.toStdString();
}

// The user managers of the users with a graphical session now, once each: a greeter's session and a
// text console's are left alone.
TEST_F(InstallationTest, TheProgramStartsAndStopsInTheGraphicalSessionsThereAreNow) {
    // The fake's types are registered before its object is made and exported.
    FakeLoginSessions::registerTypes();
    FakeService logind(QStringLiteral("org.freedesktop.login1"));
    ASSERT_TRUE(logind.isReady());
    auto* sessions = new FakeLoginSessions(logind);
    // Uid 1000 has an x11 and, further down, a wayland session; uid 1001 has only a tty session;
    // uid 117 is a greeter; uid 1002 has a wayland session. The expectations below name only 1000
    // and 1002.
    sessions->addSession(QStringLiteral("alice"), 1000, QStringLiteral("x11"), QStringLiteral("user"));
    sessions->addSession(QStringLiteral("Debian-gdm"), 117, QStringLiteral("wayland"), QStringLiteral("greeter"));
    sessions->addSession(QStringLiteral("bob"), 1001, QStringLiteral("tty"), QStringLiteral("user"));
    sessions->addSession(QStringLiteral("carol"), 1002, QStringLiteral("wayland"), QStringLiteral("user"));
    sessions->addSession(QStringLiteral("alice"), 1000, QStringLiteral("wayland"), QStringLiteral("user"));
    logind.exportObject(QStringLiteral("/org/freedesktop/login1"), sessions);

    QStringList commands;
    SystemInstallation::Setup s = setup();
    // Records the systemctl arguments as one line each instead of running them.
    s.userManagers = [&commands](const QStringList& arguments) { commands << arguments.join(u' '); };
    SystemInstallation installation(s);
    ASSERT_TRUE(installation.install(QStringLiteral("Lullmeter")));
    // All reloads come first, then all starts, each user once, in the order their first session
    // appears.
    EXPECT_EQ(commands.join(u'\n').toStdString(),
              "--user --machine=alice@.host daemon-reload\n"
              "--user --machine=carol@.host daemon-reload\n"
              "--user --machine=alice@.host start lullmeter.service\n"
              "--user --machine=carol@.host start lullmeter.service");
    commands.clear();
    ASSERT_TRUE(installation.uninstall());
    // The removal reverses the order: the running programs are stopped before the user managers
    // reload.
    EXPECT_EQ(commands.join(u'\n').toStdString(),
              "--user --machine=alice@.host stop lullmeter.service\n"
              "--user --machine=carol@.host stop lullmeter.service\n"
              "--user --machine=alice@.host daemon-reload\n"
              "--user --machine=carol@.host daemon-reload");
}

// As the program drives them: installed, started through the system manager until it runs, stopped,
// and removed, after which the manager no longer knows the unit.
TEST_F(InstallationTest, SystemUnitIsInstalledStartedStoppedAndRemoved) {
    m_systemd->watchUnitFolder(at(QStringLiteral("/etc/systemd/system")));
    SystemInstallation installation(setup());
    LinuxServiceManager manager(*m_bus);
    // Before the install the manager answers Unreachable; after install, start, stop and uninstall
    // the answers are Stopped, Running, Stopped and Unreachable again.
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceUnreachable);
    ASSERT_TRUE(installation.install(QStringLiteral("Lullmeter")));
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceStopped);
    manager.start(QString(), QStringLiteral("Lullmeter"));
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceRunning);
    manager.stop(QString(), QStringLiteral("Lullmeter"));
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceStopped);
    EXPECT_TRUE(installation.uninstall());
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceUnreachable);
    // The full call sequence across install, start, stop and removal, each once and in this order.
    EXPECT_EQ(m_log.all(),
              (QStringList{QStringLiteral("Reload"), QStringLiteral("EnableUnitFiles lullmeter.service 0 1"),
                           QStringLiteral("StartUnit lullmeter.service replace"),
                           QStringLiteral("StopUnit lullmeter.service replace"),
                           QStringLiteral("DisableUnitFiles lullmeter.service 0"), QStringLiteral("Reload")}));
}

// The backend in system mode: the service is the system manager's unit, and the service settings are
// the machine's, readable by every user's program.
TEST_F(InstallationTest, SystemModeAsksTheSystemManagerAndKeepsSettingsInTheStateFolder) {
    // The fake reports the unit as already active, so the backend's status must read Running.
    m_systemd->addUnit(QStringLiteral("lullmeter.service"), QStringLiteral("active"));
    Options options;
    options.programFolder = m_program;
    options.systemBus = *m_bus;
    // An unconnected connection: in user mode nothing can answer on it.
    options.sessionBus = QDBusConnection(QStringLiteral("none"));
    options.xDisplay = QStringLiteral(":4711");
    options.systemRoot = m_root.path();
    options.reachUserSessions = false;
    options.systemMode = true;
    // The state folder is made as the installation would have made it, since this test does not
    // install.
    ASSERT_TRUE(QDir().mkpath(state(QString())));
    {
        // The backend lives only in this block, so the mode check and the second backend below see
        // what it left behind.
        const std::unique_ptr<Backend> backend = createBackend(options);
        platform::Platform& p = backend->platform();
        EXPECT_EQ(p.serviceManager->status(QString(), QStringLiteral("Lullmeter")), platform::ServiceRunning);
        // Saving under umask 077 means the 0644 expected below must be set by the settings code.
        StrictUmask umask;
        p.service->saveSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("1000"));
    }
    EXPECT_EQ(modeOf(state(QStringLiteral("service.ini"))), 0644);
    // In system mode the settings go to the state folder, never next to the programs.
    EXPECT_FALSE(QFile::exists(m_program + QStringLiteral("/service.ini")));
    const std::unique_ptr<Backend> again = createBackend(options);
    // A fresh backend reads back 1000 rather than the default of 2000, so the value was stored and
    // found again.
    EXPECT_EQ(again->platform().service->getSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"),
                                                    QStringLiteral("2000")),
              QStringLiteral("1000"));

    options.systemMode = false;
    // Same options, but system mode off: the service is then looked for on the session bus, which
    // is not connected.
    const std::unique_ptr<Backend> user = createBackend(options);
    EXPECT_EQ(user->platform().serviceManager->status(QString(), QStringLiteral("Lullmeter")),
              platform::ServiceUnreachable)
        << "the user manager, on a session bus there is not";
}

// systemd's own reading of a unit file, where systemd-analyze is installed; empty when it accepts it.
QString systemdObjections(const QString& unitFile, bool userUnit) {
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    QProcess verify;
    // Merged channels so that warnings printed on stderr count as objections too.
    verify.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("verify"), QStringLiteral("--man=no"), unitFile};
    // The user manager's reading needs a runtime folder as a session has.
    QTemporaryDir runtime;
    if (userUnit) {
        // Prepended so --user comes before the verify verb.
        arguments.prepend(QStringLiteral("--user"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        verify.setProcessEnvironment(environment);
    }
    verify.start(analyze, arguments);
    // waitForFinished uses Qt's default of 30 seconds.
    if (!verify.waitForFinished()) return QStringLiteral("systemd-analyze did not finish");
    const QString output = QString::fromUtf8(verify.readAll());
    // Accepted only when the exit code is 0 and nothing at all was printed; exit 0 with a warning
    // line still returns that line.
    return verify.exitCode() == 0 && output.trimmed().isEmpty() ? QString() : output;
}

// Program folders whose names mean something to systemd. `exec` is what ExecStart must hold after
// the temporary folder, followed by the program's name (empty: the folder cannot hold the service).
struct FolderCase {
    const char* name;
    const char* folder;
    const char* exec;
};

// Lets gtest print the case by its name instead of the struct's bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ProgramFolderTest : public InstallationTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ProgramFolderTest, UnitsStartTheProgramsInThatFolderOrNothingIsInstalled) {
    const FolderCase& c = GetParam();
    // The case's folder name is taken literally below the temporary programs folder.
    const QString folder = m_programs.path() + u'/' + QString::fromUtf8(c.folder);
    ASSERT_TRUE(layOutInstalledPrograms(folder));
    SystemInstallation::Setup s = setup();
    s.programFolder = folder;
    SystemInstallation installation(s);

    const QString exec = QString::fromUtf8(c.exec);
    // An empty exec marks a folder that must be refused before anything is written or the manager
    // is asked.
    if (exec.isEmpty()) {
        EXPECT_FALSE(installation.install(QStringLiteral("Lullmeter")));
        EXPECT_EQ(filesBelow(m_root.path()), QStringList());
        EXPECT_TRUE(m_log.all().isEmpty()) << "the manager is not asked";
        return;
    }
    ASSERT_TRUE(installation.install(QStringLiteral("Lullmeter")));
    const struct {
        QString file;
        QString program;
        bool userUnit;
    } units[] = {{installation.systemUnitFile(), QStringLiteral("lullmeterd"), false},
                 {installation.userUnitFile(), QStringLiteral("lullmeter"), true}};
    for (const auto& unit : units) {
        SCOPED_TRACE(unit.file.toStdString());
        // ROOT becomes the programs folder and PROGRAM the unit's program, e.g. the Blank case
        // expects "\"<root>/Program Files/Lullmeter/lullmeterd\"" in the system unit.
        QString expected = QString(exec).replace(QLatin1String("ROOT"), m_programs.path());
        expected.replace(QLatin1String("PROGRAM"), unit.program);
        const QString text = installedText(unit.file);
        // Surrounded by line breaks so the expectation must be a whole line and cannot match
        // inside a longer one.
        EXPECT_TRUE(text.contains(QStringLiteral("\nExecStart=") + expected + u'\n')) << text.toStdString();
        // Where systemd is installed, its own reading of the unit finds that very program.
        if (QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")).isEmpty()) continue;
        // Checked only where systemd-analyze exists; an empty result means systemd read the unit
        // without any complaint.
        EXPECT_EQ(systemdObjections(unit.file, unit.userUnit).toStdString(), "");
    }
}

// The expected lines show the rules: a blank, or a blank with a variable, puts the path in double
// quotes; '%' is doubled; '$' is kept as written; quotes, backslashes, line breaks and tabs make
// the install fail.
INSTANTIATE_TEST_SUITE_P(
    Folders, ProgramFolderTest,
    ::testing::Values(FolderCase{"Plain", "Lullmeter", "ROOT/Lullmeter/PROGRAM"},
                      FolderCase{"Blank", "Program Files/Lullmeter", "\"ROOT/Program Files/Lullmeter/PROGRAM\""},
                      FolderCase{"Specifier", "%h", "ROOT/%%h/PROGRAM"},
                      FolderCase{"PercentAndBlank", "100% sure", "\"ROOT/100%% sure/PROGRAM\""},
                      FolderCase{"Variable", "$HOME", "ROOT/$HOME/PROGRAM"},
                      FolderCase{"BracedVariableAndBlank", "${HOME} x", "\"ROOT/${HOME} x/PROGRAM\""},
                      FolderCase{"Semicolon", "a ; b", "\"ROOT/a ; b/PROGRAM\""},
                      FolderCase{"NonAscii", "Programme \u00e9t\u00e9", "\"ROOT/Programme \u00e9t\u00e9/PROGRAM\""},
                      FolderCase{"DoubleQuote", "say \"hi\"", ""}, FolderCase{"SingleQuote", "it's", ""},
                      FolderCase{"Backslash", "back\\slash", ""},
                      FolderCase{"LineBreak", "x\nExecStartPre=/bin/true", ""}, FolderCase{"Tab", "a\tb", ""}));

// The polkit actions as polkit reads them: each action's id and its three defaults.
std::map<QString, QStringList> polkitDefaults(const QByteArray& text, QString* error) {
    // Keyed by action id; each action's defaults are listed in the order they appear in the
    // document.
    std::map<QString, QStringList> actions;
    QXmlStreamReader xml(text);
    QString action;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == u"action") {
            action = xml.attributes().value(QStringLiteral("id")).toString();
            // Touching the key makes an action with no defaults still appear, with an empty list.
            actions[action];
        } else if (name == u"allow_any" || name == u"allow_inactive" || name == u"allow_active") {
            // A default element outside any action would be listed under an empty id, which the
            // expected map does not have.
            actions[action] << name.toString() + u'=' + xml.readElementText();
        }
    }
    // The error is set only when parsing fails; otherwise it keeps what the caller passed in, so
    // the caller starts it empty.
    if (xml.hasError()) *error = xml.errorString();
    return actions;
}

TEST_F(InstallationTest, PolkitActionsAreValidXmlWithTheirDefaults) {
    QString error;
    // The text is checked before any install, so this part runs even without xmllint.
    const auto actions = polkitDefaults(SystemInstallation::polkitActionsText(), &error);
    EXPECT_EQ(error, QString());
    const std::map<QString, QStringList> expected{
        {QStringLiteral("org.lullmeter.lullmeter1.administer"),
         {QStringLiteral("allow_any=auth_admin"), QStringLiteral("allow_inactive=auth_admin"),
          QStringLiteral("allow_active=auth_admin_keep")}},
        {QStringLiteral("org.lullmeter.lullmeter1.update"),
         {QStringLiteral("allow_any=no"), QStringLiteral("allow_inactive=no"), QStringLiteral("allow_active=yes")}},
        {QStringLiteral("org.lullmeter.lullmeter1.maintenance"),
         {QStringLiteral("allow_any=no"), QStringLiteral("allow_inactive=no"), QStringLiteral("allow_active=yes")}}};
    EXPECT_EQ(actions, expected);

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // Without xmllint the rest is skipped, after the defaults above have been checked.
    if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed";
    SystemInstallation installation(setup());
    ASSERT_TRUE(installation.install(QStringLiteral("Lullmeter")));
    for (const QString& file : {installation.polkitActionsFile(), installation.busPolicyFile()}) {
        QProcess lint;
        lint.setProcessChannelMode(QProcess::MergedChannels);
        // --noout prints no tree, so any output is a complaint; --nonet keeps xmllint from
        // fetching anything named in the files.
        lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), file});
        ASSERT_TRUE(lint.waitForFinished());
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAll().toStdString();
    }
}

// What a system bus that includes the policy lets a user do, by the bus's own answer to dbus-send:
// empty when the call went through, else the error's name.
QString busRefusal(const QString& address, uid_t user, const QStringList& call) {
    QProcess send;
    // Runs in the child before exec; the group is changed first because after setuid to a non-root
    // user setgid would be refused, and 127 marks a failed switch. User 0 keeps root.
    send.setChildProcessModifier([user] {
        if (user != 0 && (::setgid(user) != 0 || ::setuid(user) != 0)) ::_exit(127);
    });
    send.start(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--bus=") + address, QStringLiteral("--print-reply"),
                                                        QStringLiteral("--reply-timeout=5000")} + call);
    if (!send.waitForFinished()) return QStringLiteral("dbus-send did not finish");
    const QString errors = QString::fromUtf8(send.readAllStandardError());
    // Any exit code 0 counts as the call going through.
    if (send.exitCode() == 0) return {};
    // A failure that is not the bus's AccessDenied is returned whole, so the test sees why the
    // call failed.
    return errors.contains(QLatin1String("AccessDenied")) ? QStringLiteral("AccessDenied") : errors;
}

TEST_F(InstallationTest, BusPolicyLetsOnlyRootOwnTheNameAndAnyoneCallIt) {
    // Changing user in the child needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "calls as another user need root";
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty())
        GTEST_SKIP() << "dbus-daemon or dbus-send is not installed";
    SystemInstallation installation(setup());
    ASSERT_TRUE(installation.install(QStringLiteral("Lullmeter")));
    // The system bus's own default rules (Debian's system.conf), then the policy as the bus includes it.
    QTemporaryDir folder;
    // 0755 so the user running dbus-send can get through the folder to the bus socket.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), kExecutable));
    const QString config = folder.filePath(QStringLiteral("system.conf"));
    // The default policy denies owning any name and every method call except to the bus itself;
    // whatever the included policy file allows beyond that is what the checks below see.
    ASSERT_TRUE(writeProgram(config,
                             QStringLiteral("<busconfig>\n"
                                            "  <listen>unix:path=%1/bus</listen>\n"
                                            "  <auth>EXTERNAL</auth>\n"
                                            "  <policy context=\"default\">\n"
                                            "    <allow user=\"*\"/>\n"
                                            "    <deny own=\"*\"/>\n"
                                            "    <deny send_type=\"method_call\"/>\n"
                                            "    <allow send_type=\"signal\"/>\n"
                                            "    <allow send_requested_reply=\"true\" send_type=\"method_return\"/>\n"
                                            "    <allow send_requested_reply=\"true\" send_type=\"error\"/>\n"
                                            "    <allow receive_type=\"method_call\"/>\n"
                                            "    <allow receive_type=\"method_return\"/>\n"
                                            "    <allow receive_type=\"error\"/>\n"
                                            "    <allow receive_type=\"signal\"/>\n"
                                            "    <allow send_destination=\"org.freedesktop.DBus\"\n"
                                            "           send_interface=\"org.freedesktop.DBus\"/>\n"
                                            "  </policy>\n"
                                            "  <include>%2</include>\n"
                                            "</busconfig>\n")
                                 .arg(folder.path(), installation.busPolicyFile())
                                 .toUtf8(),
                             kReadable));
    QProcess bus;
    // --print-address=1 writes the address to standard output, read as the first line below.
    bus.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForReadyRead(10000)) << bus.readAllStandardError().toStdString();
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty()) << bus.readAllStandardError().toStdString();

    const QStringList requestName{QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                  QStringLiteral("org.freedesktop.DBus.RequestName"),
                                  QStringLiteral("string:org.lullmeter.Lullmeter1"), QStringLiteral("uint32:0")};
    constexpr uid_t kNobody = 65534;
    // The same RequestName call is refused for the other user and goes through for root.
    EXPECT_EQ(busRefusal(address, kNobody, requestName), QStringLiteral("AccessDenied"));
    EXPECT_EQ(busRefusal(address, 0, requestName), QString());

    // The service's stand-in owns the name; Qt answers calls to objects it does not have with an error
    // of its own, which is not the bus's refusal.
    {
        QDBusConnection owner = QDBusConnection::connectToBus(address, QStringLiteral("policy-owner"));
        // The owner connection runs as this process, which is root here, so the policy lets it
        // take the name.
        ASSERT_TRUE(owner.registerService(QStringLiteral("org.lullmeter.Lullmeter1")));
        const auto callAsNobody = [&](const char* method) {
            return busRefusal(address, kNobody,
                              {QStringLiteral("--dest=org.lullmeter.Lullmeter1"), QStringLiteral("/org/lullmeter/Lullmeter1"),
                               QString::fromUtf8(method)});
        };
        // Calls to the service's own interface, Introspectable and Peer must pass the bus whatever
        // the service answers; a method of any other interface is refused.
        EXPECT_NE(callAsNobody("org.lullmeter.Lullmeter1.IsAdministrator"), QStringLiteral("AccessDenied"));
        EXPECT_NE(callAsNobody("org.freedesktop.DBus.Introspectable.Introspect"), QStringLiteral("AccessDenied"));
        EXPECT_NE(callAsNobody("org.freedesktop.DBus.Peer.Ping"), QStringLiteral("AccessDenied"));
        EXPECT_EQ(callAsNobody("org.example.Other.Method"), QStringLiteral("AccessDenied"));
    }
    // The named connection is dropped before the bus it points to is stopped.
    QDBusConnection::disconnectFromBus(QStringLiteral("policy-owner"));
    bus.kill();
    bus.waitForFinished();
}

}  // namespace
}  // namespace hosttest
