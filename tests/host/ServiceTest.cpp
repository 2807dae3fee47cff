#include "FakeSystemd.h"
#include "PrivateBus.h"
#include "platform/linux/LinuxEventLog.h"
#include "platform/linux/LinuxServiceControl.h"
#include "platform/linux/LinuxServiceManager.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>

using namespace linuxbackend;

namespace hosttest {
namespace {

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_service = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.systemd1"));
        ASSERT_TRUE(m_service->isReady());
        m_systemd = new FakeSystemd(m_log, *m_service);
        m_service->exportObject(QStringLiteral("/org/freedesktop/systemd1"), m_systemd);
        m_bus = std::make_unique<QDBusConnection>(backendConnection());
    }

    CallLog m_log;
    std::unique_ptr<FakeService> m_service;
    FakeSystemd* m_systemd = nullptr;
    std::unique_ptr<QDBusConnection> m_bus;
};

TEST_F(ServiceTest, StatusMapsTheUnitsActiveState) {
    const struct {
        const char* state;
        int expected;
    } cases[] = {{"active", 4}, {"inactive", 1}, {"failed", 1}, {"activating", 2}, {"deactivating", 3}};
    int n = 0;
    for (const auto& c : cases) m_systemd->addUnit(QStringLiteral("unit%1.service").arg(++n), QLatin1String(c.state));
    m_systemd->addUnit(QStringLiteral("lullmeter.service"), QStringLiteral("inactive"), false);
    LinuxServiceManager manager(*m_bus);
    n = 0;
    for (const auto& c : cases)
        EXPECT_EQ(manager.status(QString(), QStringLiteral("unit%1").arg(++n)), c.expected) << c.state;
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceStopped)
        << "a stopped unit that is not loaded, found in lower case";
    EXPECT_EQ(manager.status(QString(), QStringLiteral("NoSuchService")), platform::ServiceUnreachable);
}

TEST_F(ServiceTest, StartAndStopReplaceJobs) {
    m_systemd->addUnit(QStringLiteral("lullmeter.service"), QStringLiteral("inactive"));
    LinuxServiceManager manager(*m_bus);
    manager.start(QString(), QStringLiteral("Lullmeter"));
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceRunning);
    manager.stop(QString(), QStringLiteral("Lullmeter"));
    manager.start(QString(), QStringLiteral("Absent"));
    EXPECT_EQ(m_log.all(), (QStringList{QStringLiteral("StartUnit lullmeter.service replace"),
                                        QStringLiteral("StopUnit lullmeter.service replace")}));
}

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST_F(ServiceTest, InstallWritesAndEnablesTheUserUnitOnce) {
    QTemporaryDir config;
    QTemporaryDir program;
    LinuxEventLog log(QStringLiteral("/nonexistent"));
    LinuxServiceControl service(*m_bus, program.path(), config.path(), log);
    ASSERT_TRUE(service.install());
    const QString unit = config.filePath(QStringLiteral("systemd/user/lullmeter.service"));
    const QString text = fileText(unit);
    EXPECT_TRUE(text.contains(QStringLiteral("ExecStart=") + program.path() + QStringLiteral("/lullmeter\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("WantedBy=graphical-session.target")));
    // Xfce, LXQt and MATE never start graphical-session.target: the session's own autostart asks the
    // user manager for the unit, and desktops whose manager runs the session skip the entry.
    const QString entry = fileText(config.filePath(QStringLiteral("autostart/lullmeter.desktop")));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=systemctl --user start lullmeter.service\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nX-systemd-skip=true\n")));
    EXPECT_FALSE(service.install()) << "installed already";
    EXPECT_TRUE(service.uninstall());
    EXPECT_FALSE(QFile::exists(unit));
    EXPECT_FALSE(QFile::exists(service.autostartFile()));
    EXPECT_FALSE(service.uninstall());
    EXPECT_EQ(m_log.all(),
              (QStringList{QStringLiteral("Reload"), QStringLiteral("EnableUnitFiles lullmeter.service 0 1"),
                           QStringLiteral("DisableUnitFiles lullmeter.service 0"), QStringLiteral("Reload")}));
}

// The installation and removal as the program drives them: the unit written and enabled, started
// through the user manager until it runs, stopped, and removed, after which the manager no longer
// knows it.
TEST_F(ServiceTest, UnitIsWrittenEnabledStartedStoppedAndRemoved) {
    QTemporaryDir config;
    QTemporaryDir program;
    m_systemd->watchUnitFolder(config.filePath(QStringLiteral("systemd/user")));
    LinuxEventLog log(QStringLiteral("/nonexistent"));
    LinuxServiceControl service(*m_bus, program.path(), config.path(), log);
    LinuxServiceManager manager(*m_bus);
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceUnreachable);

    ASSERT_TRUE(service.install());
    EXPECT_TRUE(QFile::exists(service.unitFile()));
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceStopped);
    manager.start(QString(), QStringLiteral("Lullmeter"));
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceRunning);

    manager.stop(QString(), QStringLiteral("Lullmeter"));
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceStopped);
    EXPECT_TRUE(service.uninstall());
    EXPECT_FALSE(QFile::exists(service.unitFile()));
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceUnreachable);
    EXPECT_EQ(manager.status(QString(), QStringLiteral("Lullmeter")), platform::ServiceUnreachable) << "asked again";
    manager.start(QString(), QStringLiteral("Lullmeter"));

    EXPECT_EQ(m_log.all(),
              (QStringList{QStringLiteral("Reload"), QStringLiteral("EnableUnitFiles lullmeter.service 0 1"),
                           QStringLiteral("StartUnit lullmeter.service replace"),
                           QStringLiteral("StopUnit lullmeter.service replace"),
                           QStringLiteral("DisableUnitFiles lullmeter.service 0"), QStringLiteral("Reload")}));
}

// Program folders whose names mean something to systemd. `exec` is what ExecStart must hold after
// the temporary folder (empty: the folder cannot hold the service).
struct FolderCase {
    const char* name;
    const char* folder;
    const char* exec;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ProgramFolderTest : public ServiceTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ProgramFolderTest, UnitStartsTheProgramInThatFolderOrIsRefused) {
    const FolderCase& c = GetParam();
    QTemporaryDir config;
    QTemporaryDir root;
    const QString folder = root.path() + u'/' + QString::fromUtf8(c.folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile program(folder + QStringLiteral("/lullmeter"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    LinuxEventLog log(QStringLiteral("/nonexistent"));
    LinuxServiceControl service(*m_bus, folder, config.path(), log);

    const QString exec = QString::fromUtf8(c.exec);
    if (exec.isEmpty()) {
        EXPECT_FALSE(service.install());
        EXPECT_FALSE(QFile::exists(service.unitFile()));
        EXPECT_FALSE(QFile::exists(service.autostartFile()));
        EXPECT_TRUE(m_log.all().isEmpty()) << "the manager is not asked";
        return;
    }
    ASSERT_TRUE(service.install());
    QFile unit(service.unitFile());
    ASSERT_TRUE(unit.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(unit.readAll());
    const QString expected = QString(exec).replace(QLatin1String("ROOT"), root.path());
    EXPECT_TRUE(text.contains(QStringLiteral("\nExecStart=") + expected + u'\n')) << text.toStdString();

    // Where systemd is installed, its own reading of the unit finds that very program.
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty()) return;
    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, {QStringLiteral("verify"), service.unitFile()});
    ASSERT_TRUE(verify.waitForFinished());
    EXPECT_EQ(verify.exitCode(), 0) << verify.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ProgramFolderTest,
    ::testing::Values(FolderCase{"Plain", "Lullmeter", "ROOT/Lullmeter/lullmeter"},
                      FolderCase{"Blank", "Program Files/Lullmeter", "\"ROOT/Program Files/Lullmeter/lullmeter\""},
                      FolderCase{"Specifier", "%h", "ROOT/%%h/lullmeter"},
                      FolderCase{"PercentAndBlank", "100% sure", "\"ROOT/100%% sure/lullmeter\""},
                      FolderCase{"Variable", "$HOME", "ROOT/$HOME/lullmeter"},
                      FolderCase{"BracedVariableAndBlank", "${HOME} x", "\"ROOT/${HOME} x/lullmeter\""},
                      FolderCase{"Semicolon", "a ; b", "\"ROOT/a ; b/lullmeter\""},
                      FolderCase{"NonAscii", "Programme \u00e9t\u00e9", "\"ROOT/Programme \u00e9t\u00e9/lullmeter\""},
                      FolderCase{"DoubleQuote", "say \"hi\"", ""}, FolderCase{"SingleQuote", "it's", ""},
                      FolderCase{"Backslash", "back\\slash", ""},
                      FolderCase{"LineBreak", "x\nExecStartPre=/bin/true", ""}, FolderCase{"Tab", "a\tb", ""}));

TEST(ServiceControl, InstallFailsAndLeavesNoUnitWhenTheManagerIsUnreachable) {
    QTemporaryDir config;
    LinuxEventLog log(QStringLiteral("/nonexistent"));
    LinuxServiceControl service(QDBusConnection(QStringLiteral("none")), config.path(), config.path(), log);
    EXPECT_FALSE(service.install());
    EXPECT_FALSE(QFile::exists(service.unitFile()));
    EXPECT_FALSE(QFile::exists(service.autostartFile()));
}

TEST(ServiceControl, SettingsPersistInTheProgramFoldersIniFile) {
    QTemporaryDir program;
    LinuxEventLog log(QStringLiteral("/nonexistent"));
    {
        LinuxServiceControl service(QDBusConnection(QStringLiteral("none")), program.path(), program.path(), log);
        EXPECT_EQ(
            service.getSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("2000")),
            QStringLiteral("2000"));
        service.saveSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("500"));
    }
    LinuxServiceControl again(QDBusConnection(QStringLiteral("none")), program.path(), program.path(), log);
    EXPECT_EQ(again.getSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("2000")),
              QStringLiteral("500"));
    EXPECT_TRUE(QFile::exists(program.filePath(QStringLiteral("service.ini"))));
}

class StopListener : public platform::ServiceEvents {
public:
    void serviceStart(bool&) override {}
    void serviceStop() override { ++stops; }
    void servicePause(bool&) override {}
    void serviceContinue(bool&) override {}
    void serviceControl(int) override {}
    int stops = 0;
};

TEST(ServiceControl, SigtermIsTheStopEventOnTheProgramsThread) {
    QTemporaryDir program;
    LinuxEventLog log(QStringLiteral("/nonexistent"));
    StopListener listener;
    {
        LinuxServiceControl service(QDBusConnection(QStringLiteral("none")), program.path(), program.path(), log);
        service.setListener(&listener);
        service.startService();
        ::raise(SIGTERM);
        EXPECT_EQ(listener.stops, 0) << "not inside the signal handler";
        QElapsedTimer waited;
        waited.start();
        while (listener.stops == 0 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(listener.stops, 1);
    }
    // With the service gone the default handlers are back; nothing more arrives.
    EXPECT_EQ(listener.stops, 1);
}

}  // namespace
}  // namespace hosttest
