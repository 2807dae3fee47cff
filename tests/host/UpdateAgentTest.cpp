#include "FakeFwupd.h"
#include "FakePackageKit.h"
#include "PrivateBus.h"
#include "platform/linux/LinuxUpdateAgent.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace linuxbackend;

namespace hosttest {
namespace {

const QString kSecurity = QStringLiteral("IsInstalled=0 and IsAssigned=1");
const QString kSoftware = QStringLiteral("IsInstalled=0 and Type='Software'");
const QString kDrivers = QStringLiteral("IsInstalled=0 and Type='Driver'");

class UpdateAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_bus = std::make_unique<QDBusConnection>(backendConnection());
    }

    void startPackageKit() {
        m_service = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.PackageKit"));
        ASSERT_TRUE(m_service->isReady());
        m_packageKit = new FakePackageKit(m_log, *m_service);
        m_packageKit->packages = {{8, QStringLiteral("openssl;3.0.11;amd64;security"), QStringLiteral("TLS")},
                                  {5, QStringLiteral("vim;9.0;amd64;main"), QString()}};
        m_service->exportObject(QStringLiteral("/org/freedesktop/PackageKit"), m_packageKit);
    }

    // fwupd on the same bus, filled by `fill` before it is exported.
    void startFwupd(const std::function<void(FakeFwupd&)>& fill) {
        m_fwupdService = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.fwupd"));
        ASSERT_TRUE(m_fwupdService->isReady());
        auto* fwupd = new FakeFwupd(m_log);
        fill(*fwupd);
        m_fwupdService->exportObject(QStringLiteral("/"), fwupd);
    }

    CallLog m_log;
    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<FakeService> m_fwupdService;
    FakePackageKit* m_packageKit = nullptr;
};

QVariantMap device(const QString& id, const QString& name, qulonglong flags) {
    return {{QStringLiteral("DeviceId"), id}, {QStringLiteral("Name"), name}, {QStringLiteral("Flags"), flags}};
}

QVariantMap release(const QString& version, const QStringList& locations = {}) {
    return {{QStringLiteral("Version"), version},
            {QStringLiteral("Summary"), QStringLiteral("Firmware for the dock")},
            {QStringLiteral("Locations"), locations}};
}

constexpr qulonglong kUpdatable = 1u << 1;
constexpr qulonglong kInternal = 1u << 0;

TEST_F(UpdateAgentTest, MissingAgentGivesNoSession) { EXPECT_EQ(LinuxUpdateAgent(*m_bus).createSession(), nullptr); }

TEST_F(UpdateAgentTest, CriteriaChooseWhichUpdatesAreFound) {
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
    EXPECT_EQ(m_log.all().size(), 2) << "without fwupd there are no driver updates, and PackageKit is not asked";
}

TEST_F(UpdateAgentTest, DownloadMarksUpdatesAndInstallUpdatesThePackages) {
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

TEST_F(UpdateAgentTest, TransactionErrorsFailEveryStep) {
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

TEST_F(UpdateAgentTest, DriverUpdatesAreTheFirmwareUpgradesOfUpdatableDevices) {
    startPackageKit();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cabinet = folder.filePath(QStringLiteral("dock.cab"));
    QFile file(cabinet);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("CAB") == 3);
    file.close();
    startFwupd([&](FakeFwupd& fwupd) {
        fwupd.devices = {device(QStringLiteral("d1"), QStringLiteral("Laptop Dock"), kUpdatable | kInternal),
                         device(QStringLiteral("d2"), QStringLiteral("Fixed ROM"), kInternal),
                         device(QStringLiteral("d3"), QStringLiteral("Touchpad"), kUpdatable),
                         device(QStringLiteral("d4"), QStringLiteral("Webcam"), kUpdatable)};
        fwupd.releases[QStringLiteral("d1")] = {release(QStringLiteral("1.2.3"), {cabinet})};
        fwupd.releases[QStringLiteral("d2")] = {release(QStringLiteral("9.9"))};
        fwupd.releases[QStringLiteral("d4")] = {
            release(QStringLiteral("0.7"), {QStringLiteral("https://cdn.example/w.cab")})};
    });
    std::unique_ptr<platform::UpdateSession> session = LinuxUpdateAgent(*m_bus).createSession();
    ASSERT_NE(session, nullptr);

    std::vector<platform::Update> found;
    ASSERT_TRUE(session->search(kDrivers, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].title, QStringLiteral("Laptop Dock 1.2.3"));
    EXPECT_EQ(found[1].title, QStringLiteral("Webcam 0.7"));
    EXPECT_FALSE(found[0].isDownloaded);
    EXPECT_EQ(m_log.all(), (QStringList{QStringLiteral("GetDevices"), QStringLiteral("GetUpgrades d1"),
                                        QStringLiteral("GetUpgrades d3"), QStringLiteral("GetUpgrades d4")}))
        << "only updatable devices are asked, and d3's NothingToDo is no error";

    // Firmware and packages together: only the packages go to PackageKit.
    std::vector<platform::Update> software;
    ASSERT_TRUE(session->search(kSoftware, software));
    found.push_back(software[1]);
    ASSERT_TRUE(session->download(found));
    EXPECT_TRUE(found[0].isDownloaded && found[1].isDownloaded && found[2].isDownloaded);
    ASSERT_TRUE(session->install(found));
    const QStringList calls = m_log.all().mid(4);
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("GetUpdates 2"), QStringLiteral("DownloadPackages 1 vim;9.0;amd64;main"),
                           QStringLiteral("Install d1 CAB"), QStringLiteral("UpdatePackages 0 vim;9.0;amd64;main")}))
        << "a cabinet that is not a local file is not installed";
}

TEST_F(UpdateAgentTest, FwupdWithNothingToDoGivesNoDriverUpdates) {
    startPackageKit();
    startFwupd([](FakeFwupd& fwupd) {
        fwupd.devices = {device(QStringLiteral("d1"), QStringLiteral("Laptop Dock"), kUpdatable)};
    });
    std::unique_ptr<platform::UpdateSession> session = LinuxUpdateAgent(*m_bus).createSession();
    ASSERT_NE(session, nullptr);
    std::vector<platform::Update> found{{QStringLiteral("stale"), false, QString()}};
    ASSERT_TRUE(session->search(kDrivers, found));
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(m_log.all(), (QStringList{QStringLiteral("GetDevices"), QStringLiteral("GetUpgrades d1")}));
}

}  // namespace
}  // namespace hosttest
