/*
 * Tests the Linux service backend against a fake systemd on the private bus, and the service
 * control's settings and stop signal. The fixture starts the fake systemd with a shared call log
 * and opens the backend's connection. Each LinuxServiceManager then uses that connection to ask
 * unit states and to queue start and stop jobs. The ServiceControl tests need no bus: they build a
 * control over a temporary program folder, with its system root inside it and an event log at a
 * path that does not exist.
 */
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
#include <QTemporaryDir>
#include <csignal>

using namespace linuxbackend;

namespace hosttest {
namespace {

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_systemd = startFakeSystemd(m_log, m_service);
        ASSERT_NE(m_systemd, nullptr);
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
    // Units are named unit1 to unit5 in case order; n is reset before the status loop, so each
    // name meets its own expected value.
    int n = 0;
    for (const auto& c : cases) m_systemd->addUnit(QStringLiteral("unit%1.service").arg(++n), QLatin1String(c.state));
    // Added with false, unlike the others; its status is still found when asked for as Lullmeter.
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
    // A unit that does not exist sends no job: the log holds exactly the two jobs below, both in
    // replace mode.
    manager.start(QString(), QStringLiteral("Absent"));
    EXPECT_EQ(m_log.all(), (QStringList{QStringLiteral("StartUnit lullmeter.service replace"),
                                        QStringLiteral("StopUnit lullmeter.service replace")}));
}

// The system root is put under the same temporary folder, so the control's system paths lie inside
// it too.
SystemInstallation::Setup programFolderOnly(const QString& folder) {
    SystemInstallation::Setup setup;
    setup.programFolder = folder;
    setup.systemRoot = folder + QStringLiteral("/root");
    return setup;
}

TEST(ServiceControl, SettingsPersistInTheProgramFoldersIniFile) {
    QTemporaryDir program;
    LinuxEventLog log(QStringLiteral("/nonexistent"));
    {
        // The block ends this control before the second one opens, so the saved value can only
        // reach it through the file; the unsaved key first yields the given default.
        LinuxServiceControl service(programFolderOnly(program.path()), false, log);
        EXPECT_EQ(
            service.getSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("2000")),
            QStringLiteral("2000"));
        service.saveSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("500"));
    }
    LinuxServiceControl again(programFolderOnly(program.path()), false, log);
    EXPECT_EQ(again.getSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("2000")),
              QStringLiteral("500"));
    EXPECT_TRUE(QFile::exists(program.filePath(QStringLiteral("service.ini"))));
}

// Only stops are counted; the other events are ignored.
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
        LinuxServiceControl service(programFolderOnly(program.path()), false, log);
        service.setListener(&listener);
        service.startService();
        ::raise(SIGTERM);
        // raise runs the handler before it returns, so a count still at zero here shows that the
        // stop is deferred to the event loop.
        EXPECT_EQ(listener.stops, 0) << "not inside the signal handler";
        QElapsedTimer waited;
        waited.start();
        // Events are processed in 50 ms slices, for up to 5 seconds, until the deferred stop
        // arrives.
        while (listener.stops == 0 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(listener.stops, 1);
    }
    // With the service gone the default handlers are back; nothing more arrives.
    EXPECT_EQ(listener.stops, 1);
}

}  // namespace
}  // namespace hosttest
