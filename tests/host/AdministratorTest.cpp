/*
 * Checks how LinuxSystem decides administrator rights against a fake polkit on the private bus.
 * Each parametrized case starts the fake with a yes or no answer and expects isAdministrator to
 * return it, after exactly one CheckAuthorization call that names this process by pid and start
 * time. With no polkit the answer is no. As root it is yes, with nothing logged.
 */
#include "FakePolkit.h"
#include "PrivateBus.h"
#include "platform/linux/LinuxSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QFile>

using linuxbackend::LinuxSystem;

namespace hosttest {
namespace {

// Field 22 of /proc/self/stat, counted from the start: the test program's name holds no blank.
QString ownStartTime() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    // value(21) picks the 22nd field counted from zero, and gives an empty string when the file is
    // short or unreadable.
    return QString::fromLatin1(stat.readAll()).split(u' ').value(21);
}

class AdministratorTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_bus = std::make_unique<QDBusConnection>(backendConnection());
    }

    void startPolkit(bool authorized) {
        m_service = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.PolicyKit1"));
        ASSERT_TRUE(m_service->isReady());
        m_service->exportObject(QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
                                new FakePolkit(m_log, authorized));
    }

    // The fake polkit logs each call it receives here, for the tests to compare.
    CallLog m_log;
    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<FakeService> m_service;
};

TEST_P(AdministratorTest, PolkitsAnswerForThisProcessDecides) {
    const bool authorized = GetParam();
    startPolkit(authorized);
    LinuxSystem system(*m_bus, QString(), false);
    EXPECT_EQ(system.isAdministrator(), authorized);
    const QString expected = QStringLiteral("CheckAuthorization unix-process %1 %2 org.freedesktop.policykit.exec 1 ")
                                 .arg(QString::number(::getpid()), ownStartTime());
    EXPECT_EQ(m_log.all(), QStringList{expected});
}

// Runs the parametrized test twice, once with the fake refusing and once authorizing.
INSTANTIATE_TEST_SUITE_P(Answers, AdministratorTest, ::testing::Bool());

TEST_F(AdministratorTest, NoPolkitOnTheBusIsNoAdministrator) {
    EXPECT_FALSE(LinuxSystem(*m_bus, QString(), false).isAdministrator());
}

TEST_F(AdministratorTest, RootIsAdministratorWithoutAsking) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    startPolkit(false);
    EXPECT_TRUE(LinuxSystem(*m_bus, QString()).isAdministrator());
    EXPECT_TRUE(m_log.all().isEmpty());
}

}  // namespace
}  // namespace hosttest
