#include "FakePackageKit.h"
#include "PrivateBus.h"
#include "platform/linux/LinuxUpdateAgent.h"

#include <gtest/gtest.h>

using namespace linuxbackend;

namespace hosttest {
namespace {

const QString kSecurity = QStringLiteral("IsInstalled=0 and IsAssigned=1");
const QString kSoftware = QStringLiteral("IsInstalled=0 and Type='Software'");
const QString kDrivers = QStringLiteral("IsInstalled=0 and Type='Driver'");

class UpdateAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_bus = std::make_unique<QDBusConnection>(backendConnection());
    }

    void startPackageKit()
    {
        m_service = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.PackageKit"));
        ASSERT_TRUE(m_service->isReady());
        m_packageKit = new FakePackageKit(m_log, *m_service);
        m_packageKit->packages = {{8, QStringLiteral("openssl;3.0.11;amd64;security"), QStringLiteral("TLS")},
                                  {5, QStringLiteral("vim;9.0;amd64;main"), QString()}};
        m_service->exportObject(QStringLiteral("/org/freedesktop/PackageKit"), m_packageKit);
    }

    CallLog m_log;
    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<FakeService> m_service;
    FakePackageKit* m_packageKit = nullptr;
};

TEST_F(UpdateAgentTest, MissingAgentGivesNoSession)
{
    EXPECT_EQ(LinuxUpdateAgent(*m_bus).createSession(), nullptr);
}

TEST_F(UpdateAgentTest, CriteriaChooseWhichUpdatesAreFound)
{
    startPackageKit();
    std::unique_ptr<platform::UpdateSession> session = LinuxUpdateAgent(*m_bus).createSession();
    ASSERT_NE(session, nullptr);
    std::vector<platform::Update> found;
    ASSERT_TRUE(session->search(kSecurity, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, QStringLiteral("openssl 3.0.11 (TLS)"));
    EXPECT_EQ(found[0].id, QStringLiteral("openssl;3.0.11;amd64;security"));
    EXPECT_FALSE(found[0].isDownloaded);
    ASSERT_TRUE(session->search(kSoftware, found));
    EXPECT_EQ(found.size(), 2u);
    ASSERT_TRUE(session->search(kDrivers, found));
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(m_log.all().size(), 2) << "drivers never ask PackageKit";
}

TEST_F(UpdateAgentTest, DownloadMarksUpdatesAndInstallUpdatesThePackages)
{
    startPackageKit();
    std::unique_ptr<platform::UpdateSession> session = LinuxUpdateAgent(*m_bus).createSession();
    ASSERT_NE(session, nullptr);
    std::vector<platform::Update> found;
    ASSERT_TRUE(session->search(kSoftware, found));
    ASSERT_TRUE(session->download(found));
    EXPECT_TRUE(found[0].isDownloaded && found[1].isDownloaded);
    ASSERT_TRUE(session->install(found));
    const QStringList calls = m_log.all();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1], QStringLiteral("DownloadPackages 1 openssl;3.0.11;amd64;security,vim;9.0;amd64;main"));
    EXPECT_EQ(calls[2], QStringLiteral("UpdatePackages 0 openssl;3.0.11;amd64;security,vim;9.0;amd64;main"));
}

TEST_F(UpdateAgentTest, TransactionErrorsFailEveryStep)
{
    startPackageKit();
    std::unique_ptr<platform::UpdateSession> session = LinuxUpdateAgent(*m_bus).createSession();
    ASSERT_NE(session, nullptr);
    std::vector<platform::Update> updates{{QStringLiteral("vim"), false, QStringLiteral("vim;9.0;amd64;main")}};
    m_packageKit->failTransactions = true;
    std::vector<platform::Update> found;
    EXPECT_FALSE(session->search(kSecurity, found));
    EXPECT_FALSE(session->download(updates));
    EXPECT_FALSE(updates[0].isDownloaded);
    EXPECT_FALSE(session->install(updates));
}

}  // namespace
}  // namespace hosttest
