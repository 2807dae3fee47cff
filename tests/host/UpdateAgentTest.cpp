/*
 * Runs the Linux update agent against fake PackageKit and fwupd daemons on a private D-Bus, and
 * against a fake web server that serves firmware metadata and cabinets. The fakes record every
 * call in one shared CallLog. newCalls hands a test only the entries added since its previous
 * look, so the calls of each step can be checked in turn. A test starts the fakes it needs, then
 * builds a session and runs search, download and install through it. DebugLog collects the agent's
 * debug messages so that failures can be checked by the text they log.
 */
#include "FakeFwupd.h"
#include "FakePackageKit.h"
#include "FakeWebServer.h"
#include "PrivateBus.h"
#include "platform/LaunchWord.h"
#include "platform/linux/LinuxUpdateAgent.h"

#include <gtest/gtest.h>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>

using namespace linuxbackend;
using namespace std::chrono_literals;

namespace hosttest {
namespace {

// Search criteria as the agent receives them. The call logs show that the first two reach
// PackageKit and kDrivers reaches fwupd.
const QString kSecurity = QStringLiteral("IsInstalled=0 and IsAssigned=1");
const QString kSoftware = QStringLiteral("IsInstalled=0 and Type='Software'");
const QString kDrivers = QStringLiteral("IsInstalled=0 and Type='Driver'");
// Transaction hints that the fake logs after each PackageKit call, so every expected PackageKit
// call ends with them.
const QString kHints = QStringLiteral("[background=true,interactive=false]");
const QString kOpenssl = QStringLiteral("openssl;3.0.11;amd64;security");
const QString kVim = QStringLiteral("vim;9.0;amd64;main");
// Severity bits above the low 16 bits of the info value. Openssl's 8 | kCriticalSeverity is 8 + 26
// × 65536 = 1703944, yet the security search still finds it, so the agent must take the kind from
// the low 16 bits only.
constexpr uint kCriticalSeverity = 26u << 16;

// The debug log of the update agent, collected while a test runs.
class DebugLog {
public:
    // Clears the lines left by any earlier DebugLog and turns on the agent's debug category. The
    // handler is a capture-less lambda because QtMessageHandler is a plain function pointer, which
    // is why the lines and the mutex are static. Two DebugLogs alive at once would share one list,
    // and the second would clear the first's lines.
    DebugLog() {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("lullmeter.platform.linux.debug=true"));
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            // The mutex guards the list because Qt may call the handler from any thread while the
            // test reads the text.
            QMutexLocker lock(&s_mutex);
            s_lines << text;
        });
    }
    // Puts back the handler that was installed before and clears the filter rules, so collection
    // ends with each loop iteration or test that made a DebugLog.
    ~DebugLog() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QString text() const {
        QMutexLocker lock(&s_mutex);
        return s_lines.join(u'\n');
    }

private:
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

class UpdateAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_bus = std::make_unique<QDBusConnection>(backendConnection());
        // Default packages as {info, id, summary}: openssl with severity bits, vim with no
        // summary, and a kernel entry with info 9 that every search leaves out.
        m_setup.packages = {{8 | kCriticalSeverity, kOpenssl, QStringLiteral("TLS")},
                            {5, kVim, QString()},
                            {9, QStringLiteral("kernel;6.1;amd64;main"), QStringLiteral("held back")}};
    }

    // The fake takes m_log and m_setup by reference. Tests therefore set failing, erring, hanging
    // or unfetched roles after this call, and the fake acts on them in its next transaction.
    void startPackageKit() {
        m_packageKitService = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.PackageKit"));
        ASSERT_TRUE(m_packageKitService->isReady());
        m_packageKitService->exportObject(QStringLiteral("/org/freedesktop/PackageKit"),
                                          new FakePackageKit(m_log, *m_packageKitService, m_setup));
    }

    void startFwupd(const QList<FakeDevice>& devices) {
        // The old fake is ended before m_site is replaced, because it was built on a reference to
        // the old site. A second call, as in OnlyNothingToDoMeansNoFirmwareUpdate, replaces both.
        m_fwupd.reset();
        m_site = std::make_unique<FakeWebServer>(m_log);
        ASSERT_TRUE(m_site->isListening());
        m_fwupd = std::make_unique<FakeFwupd>(m_log, *m_site, devices);
        ASSERT_TRUE(m_fwupd->isReady());
    }

    // The agent is local and ends here; the session it creates is returned on its own. The session
    // is null when neither daemon is there. The limit bounds each call, and a transaction that
    // runs past it is cancelled.
    std::unique_ptr<platform::UpdateSession> session(std::chrono::milliseconds limit = 10s) {
        LinuxUpdateAgent agent(*m_bus);
        agent.setCallLimit(limit);
        return agent.createSession();
    }

    // The calls logged since the last look.
    QStringList newCalls() {
        // Example: with 2 entries seen and 5 in the log, this returns entries 2 to 4 and sets
        // m_seen to 5. Calling it and dropping the result skips the calls of a setup step.
        const QStringList all = m_log.all();
        const QStringList fresh = all.mid(m_seen);
        m_seen = int(all.size());
        return fresh;
    }

    CallLog m_log;
    int m_seen = 0;
    FakePackageKitSetup m_setup;
    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<FakeService> m_packageKitService;
    std::unique_ptr<FakeWebServer> m_site;
    std::unique_ptr<FakeFwupd> m_fwupd;
};

// Appends " [downloaded]" to downloaded entries, so one list comparison checks both the titles and
// the download marks.
QStringList titles(const std::vector<platform::Update>& updates) {
    QStringList list;
    for (const platform::Update& u : updates)
        list << (u.isDownloaded ? u.title + QStringLiteral(" [downloaded]") : u.title);
    return list;
}

TEST_F(UpdateAgentTest, WithoutPackageKitAndFwupdTheAgentIsMissing) { EXPECT_EQ(session(), nullptr); }

// The first search refreshes the cache before GetUpdates, and both transactions carry the hints.
// The same vector is passed again, and the second search's results replace its contents.
TEST_F(UpdateAgentTest, SearchRefreshesTheListsAndLeavesOutBlockedUpdates) {
    startPackageKit();
    std::unique_ptr<platform::UpdateSession> s = session();
    ASSERT_NE(s, nullptr);
    std::vector<platform::Update> found;
    ASSERT_TRUE(s->search(kSecurity, found));
    EXPECT_EQ(titles(found), QStringList{QStringLiteral("openssl 3.0.11 (TLS)")})
        << "the severity bits are no other kind";
    EXPECT_EQ(found[0].id, kOpenssl);
    EXPECT_EQ(newCalls(),
              (QStringList{QStringLiteral("RefreshCache 0 ") + kHints, QStringLiteral("GetUpdates 2 ") + kHints}));

    ASSERT_TRUE(s->search(kSoftware, found));
    EXPECT_EQ(titles(found), (QStringList{QStringLiteral("openssl 3.0.11 (TLS)"), QStringLiteral("vim 9.0")}));
}

TEST_F(UpdateAgentTest, DownloadIsADownloadOnlyUpdateAndMarksWhatItFetched) {
    startPackageKit();
    // The fake leaves vim out of what the download transaction reports as fetched, so vim stays
    // undownloaded although it is in the same transaction.
    m_setup.unfetched = {kVim};
    std::unique_ptr<platform::UpdateSession> s = session();
    ASSERT_NE(s, nullptr);
    std::vector<platform::Update> found;
    ASSERT_TRUE(s->search(kSoftware, found));
    newCalls();

    // A single download-only transaction is sent for both ids, and afterwards only openssl is
    // marked downloaded.
    ASSERT_TRUE(s->download(found));
    EXPECT_EQ(titles(found),
              (QStringList{QStringLiteral("openssl 3.0.11 (TLS) [downloaded]"), QStringLiteral("vim 9.0")}))
        << "only what the transaction fetched counts, and its new dependency is no update of the search";
    ASSERT_TRUE(s->install({found[0]}));
    EXPECT_EQ(newCalls(), (QStringList{QStringLiteral("UpdatePackages 10 %1,%2 %3").arg(kOpenssl, kVim, kHints),
                                       QStringLiteral("UpdatePackages 2 %1 %2").arg(kOpenssl, kHints)}))
        << "download-only and only-trusted for the download, only-trusted for the install";

    // An empty install succeeds without any call to the daemon.
    ASSERT_TRUE(s->install({}));
    EXPECT_TRUE(newCalls().isEmpty()) << "nothing to install is no transaction";
}

// A transaction fails when it ends with failure, and also when it reported an error and then
// finished with success.
TEST_F(UpdateAgentTest, AFailedTransactionFailsItsStepAndLeavesItsErrorInTheDebugLog) {
    startPackageKit();
    struct Case {
        const char* role;
        bool searchOk, downloadOk, installOk;
    };
    // A role fails in one of two ways: it finishes with failure, or it reports an error and then
    // finishes with success. Both must fail the step and leave the role, code and text in the
    // debug log.
    for (const bool finishesWithSuccess : {false, true}) {
        // RefreshCache and GetUpdates serve only the search, so download and install still
        // succeed. UpdatePackages carries both download and install, so both fail and vim stays
        // unmarked.
        for (const Case& c : {Case{"RefreshCache", false, true, true}, Case{"GetUpdates", false, true, true},
                              Case{"UpdatePackages", true, false, false}}) {
            SCOPED_TRACE(std::string(c.role) + (finishesWithSuccess ? ", finished with success" : ", failed"));
            DebugLog debug;
            const QSet<QString> role{QString::fromLatin1(c.role)};
            // Both sets are assigned in every iteration because m_setup lives across the loop.
            // Without this, the previous case's role would still fail.
            m_setup.failingRoles = finishesWithSuccess ? QSet<QString>() : role;
            m_setup.erringRoles = finishesWithSuccess ? role : QSet<QString>();
            std::unique_ptr<platform::UpdateSession> s = session();
            std::vector<platform::Update> found;
            EXPECT_EQ(s->search(kSoftware, found), c.searchOk);
            std::vector<platform::Update> updates{{QStringLiteral("vim"), false, kVim}};
            EXPECT_EQ(s->download(updates), c.downloadOk);
            EXPECT_EQ(updates[0].isDownloaded, c.downloadOk);
            EXPECT_EQ(s->install(updates), c.installOk);
            EXPECT_TRUE(debug.text().contains(
                QStringLiteral("%1 error 2: Cannot reach the repository").arg(QLatin1String(c.role))))
                << debug.text().toStdString();
        }
    }
}

// A PackageKit id is "name;version;arch;data" with a name: anything else the daemon offers is left
// out of the search, and a download or install given one fails without asking the daemon.
TEST_F(UpdateAgentTest, MalformedPackageIdsAreNeverPassedOn) {
    startPackageKit();
    // An empty id, an id with no separators, three fields, five fields and an empty name. Each is
    // planted as a package beside vim.
    const QStringList malformed{QString(), QStringLiteral("vim"), QStringLiteral("vim;9.0;amd64"),
                                QStringLiteral("vim;9.0;amd64;main;extra"), QStringLiteral(";9.0;amd64;main")};
    m_setup.packages = {{5, kVim, QString()}};
    for (const QString& id : malformed) m_setup.packages.push_back({8, id, QStringLiteral("planted")});
    std::unique_ptr<platform::UpdateSession> s = session();
    ASSERT_NE(s, nullptr);
    std::vector<platform::Update> found;
    ASSERT_TRUE(s->search(kSoftware, found));
    EXPECT_EQ(titles(found), QStringList{QStringLiteral("vim 9.0")});
    newCalls();

    // Each malformed id is paired with the valid vim. The whole batch fails, vim is not marked,
    // and no transaction reaches the daemon.
    for (const QString& id : malformed) {
        SCOPED_TRACE(id.toStdString());
        DebugLog debug;
        std::vector<platform::Update> updates{{QStringLiteral("vim"), false, kVim}, {QStringLiteral("x"), false, id}};
        EXPECT_FALSE(s->download(updates));
        EXPECT_FALSE(updates[0].isDownloaded);
        EXPECT_FALSE(s->install(updates));
        EXPECT_EQ(newCalls(), QStringList()) << "no transaction";
        EXPECT_TRUE(debug.text().contains(QStringLiteral("malformed package id"))) << debug.text().toStdString();
    }
    // After all the rejected batches, the session still installs a valid update.
    EXPECT_TRUE(s->install({found[0]}));
}

TEST_F(UpdateAgentTest, ATransactionThatNeverFinishesIsCancelledAtTheLimit) {
    startPackageKit();
    // The fake never finishes an UpdatePackages transaction. With a 50 ms limit the download
    // fails, Cancel is the last logged call, and the limit appears in the debug log.
    m_setup.hangingRoles = {QStringLiteral("UpdatePackages")};
    DebugLog debug;
    std::unique_ptr<platform::UpdateSession> s = session(50ms);
    std::vector<platform::Update> updates{{QStringLiteral("vim"), false, kVim}};
    EXPECT_FALSE(s->download(updates));
    EXPECT_EQ(newCalls().last(), QStringLiteral("Cancel"));
    EXPECT_TRUE(debug.text().contains(QStringLiteral("did not finish within 50 ms"))) << debug.text().toStdString();
}

// The update program as the maintenance starts it, with its entries printed as the demo prints
// them: the failure entry keeps its text, and the line after it says why the update failed.
TEST_F(UpdateAgentTest, AFailedUpdateProgramSaysWhyBesideItsEntry) {
    // Three ways the update program fails: no PackageKit on a reachable bus, a system bus that
    // cannot be reached, and PackageKit whose RefreshCache fails.
    struct Case {
        bool packageKit;
        QString systemBus;
        const char* reason;
    };
    const QString bus = PrivateBus::instance().address();
    // The PackageKit case comes last because a started fake stays on the bus for the rest of the
    // test, which would change the first two reasons.
    for (const Case& c :
         {Case{false, bus,
               "lullmeter.updater: reason: no update agent: PackageKit (org.freedesktop.PackageKit): not running, "
               "and the system bus has no service file to start it; fwupd (org.freedesktop.fwupd): not running, and "
               "the system bus has no service file to start it"},
          Case{false, QStringLiteral("unix:path=/nonexistent/system_bus_socket"),
               "lullmeter.updater: reason: no update agent: PackageKit and fwupd are looked for on the system bus, "
               "which cannot be reached: Failed to connect to socket /nonexistent/system_bus_socket: No such file "
               "or directory"},
          Case{true, bus,
               "lullmeter.updater: reason: the search failed: PackageKit: RefreshCache error 2: Cannot reach "
               "the repository"}}) {
        SCOPED_TRACE(c.reason);
        if (c.packageKit) {
            startPackageKit();
            m_setup.failingRoles = {QStringLiteral("RefreshCache")};
        }
        // Offscreen, so no display is needed. Log lines go to standard error, both buses point at
        // the chosen addresses, and inherited logging rules are removed so they cannot change what
        // is printed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LULLMETER_LOG_STDERR"), QStringLiteral("1"));
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), c.systemBus);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), PrivateBus::instance().address());
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        QProcess sollary;
        sollary.setProcessEnvironment(env);
        sollary.start(QStringLiteral(LULLMETER_PROGRAM_FOLDER "/sollary"), {platform::launchArgument()});
        ASSERT_TRUE(sollary.waitForFinished(60000));
        const QStringList lines =
            QString::fromLocal8Bit(sollary.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList entries = lines.filter(QRegularExpression(QStringLiteral("^event ")));
        EXPECT_EQ(
            entries,
            QStringList{QStringLiteral("event 1 110: Lullmeter, CRITICAL ERROR, FAILED WINDOWS SECURITY UPDATE")});
        // If no entry was printed, value(0) is empty and indexOf gives -1. The check then compares
        // the first line, and on failure it still prints every line.
        const qsizetype entry = lines.indexOf(entries.value(0));
        EXPECT_EQ(lines.value(entry + 1).toStdString(), c.reason) << lines.join(u'\n').toStdString();
    }
}

// The bytes served as the dock's 1.2.3 cabinet. A firmware install logs the content it installs,
// as in "Install d1 DOCK 1.2.3".
const QByteArray kDockCab = QByteArrayLiteral("DOCK 1.2.3");

// Four devices: d1 is updatable with releases 1.2.3 and 1.2.0, d2 is not updatable, d3 is
// updatable with no release, and d4 is updatable with one release. A driver search yields d1 at
// 1.2.3 and d4 at 0.7, each titled by device name and version.
QList<FakeDevice> desk() {
    constexpr qulonglong kUpdatable = FakeFwupd::kUpdatable;
    return {
        FakeDevice{QStringLiteral("d1"),
                   QStringLiteral("Laptop Dock"),
                   kUpdatable | FakeFwupd::kInternal,
                   {{QStringLiteral("1.2.3"), kDockCab}, {QStringLiteral("1.2.0"), QByteArrayLiteral("DOCK 1.2.0")}},
                   {}},
        FakeDevice{QStringLiteral("d2"),
                   QStringLiteral("Fixed ROM"),
                   FakeFwupd::kInternal,
                   {{QStringLiteral("9.9"), "ROM"}},
                   {}},
        FakeDevice{QStringLiteral("d3"), QStringLiteral("Touchpad"), kUpdatable, {}, {}},
        FakeDevice{
            QStringLiteral("d4"), QStringLiteral("Webcam"), kUpdatable, {{QStringLiteral("0.7"), "CAM 0.7"}}, {}}};
}

TEST_F(UpdateAgentTest, DriverUpdatesAreTheNewestFirmwareOfUpdatableDevicesAfterASignedRefresh) {
    startFwupd(desk());
    std::unique_ptr<platform::UpdateSession> s = session();
    ASSERT_NE(s, nullptr) << "fwupd alone is an agent";
    std::vector<platform::Update> found;
    ASSERT_TRUE(s->search(kDrivers, found));
    EXPECT_EQ(titles(found), (QStringList{QStringLiteral("Laptop Dock 1.2.3"), QStringLiteral("Webcam 0.7")}));
    // The refresh fetches the signature before the metadata and passes both to UpdateMetadata. d2
    // is never asked for upgrades, and d3's nothing-to-do answer adds nothing.
    EXPECT_EQ(newCalls(),
              (QStringList{QStringLiteral("GetRemotes"), QStringLiteral("GET /firmware.xml.jcat"),
                           QStringLiteral("GET /firmware.xml"), QStringLiteral("UpdateMetadata lvfs signed"),
                           QStringLiteral("GetDevices"), QStringLiteral("GetUpgrades d1"),
                           QStringLiteral("GetUpgrades d3"), QStringLiteral("GetUpgrades d4")}))
        << "only the download remote is refreshed, only updatable devices are asked, d3's NothingToDo is no error";

    // A firmware download sends nothing and only marks the updates, because the install fetches
    // the cabinet from the site.
    ASSERT_TRUE(s->download(found));
    EXPECT_TRUE(found[0].isDownloaded && found[1].isDownloaded) << "a firmware install fetches its own cabinet";
    EXPECT_TRUE(newCalls().isEmpty());
    ASSERT_TRUE(s->install(found));
    const QStringList calls = newCalls();
    EXPECT_TRUE(calls.contains(QStringLiteral("GET /d1-1.2.3.cab")) &&
                calls.contains(QStringLiteral("Install d1 DOCK 1.2.3")) &&
                calls.contains(QStringLiteral("Install d4 CAM 0.7")))
        << calls.join(u'\n').toStdString();
}

TEST_F(UpdateAgentTest, FirmwareAndPackagesGoToTheirOwnDaemons) {
    startPackageKit();
    startFwupd(desk());
    std::unique_ptr<platform::UpdateSession> s = session();
    std::vector<platform::Update> updates;
    ASSERT_TRUE(s->search(kDrivers, updates));
    std::vector<platform::Update> software;
    ASSERT_TRUE(s->search(kSoftware, software));
    // Keeps only the dock from the driver search and adds vim, the second software result after
    // openssl.
    updates.resize(1);
    updates.push_back(software[1]);
    newCalls();
    ASSERT_TRUE(s->download(updates));
    ASSERT_TRUE(s->install(updates));
    const QStringList calls = newCalls().filter(QRegularExpression(QStringLiteral("^(Install|UpdatePackages)")));
    // Only vim goes to PackageKit. The expected order is vim's download, then the dock's firmware
    // install, then vim's install.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("UpdatePackages 10 %1 %2").arg(kVim, kHints),
                                  QStringLiteral("Install d1 DOCK 1.2.3"),
                                  QStringLiteral("UpdatePackages 2 %1 %2").arg(kVim, kHints)}));
}

TEST_F(UpdateAgentTest, OnlyNothingToDoMeansNoFirmwareUpdate) {
    // With no devices the search succeeds, and the stale entry is cleared from found.
    startFwupd({});
    std::unique_ptr<platform::UpdateSession> s = session();
    std::vector<platform::Update> found{{QStringLiteral("stale"), false, QString()}};
    ASSERT_TRUE(s->search(kDrivers, found)) << "no devices at all is NothingToDo";
    EXPECT_TRUE(found.empty());

    QList<FakeDevice> devices = desk();
    // Any GetUpgrades error other than nothing to do fails the whole search; here the touchpad
    // answers NotSupported.
    devices[2].upgradesError = QStringLiteral("org.freedesktop.fwupd.NotSupported");
    startFwupd(devices);
    DebugLog debug;
    EXPECT_FALSE(session()->search(kDrivers, found));
    EXPECT_TRUE(debug.text().contains(QStringLiteral("GetUpgrades failed"))) << debug.text().toStdString();
}

TEST_F(UpdateAgentTest, ACabinetThatDoesNotMatchItsMetadataIsNotInstalled) {
    startFwupd(desk());
    // The site serves altered bytes for d1 1.2.3 that no longer match the metadata. The install
    // fails with an fwupd error, and those bytes never reach an Install call.
    m_fwupd->tamper(QStringLiteral("d1"), QStringLiteral("1.2.3"),
                    QByteArrayLiteral("DOCK 1.2.3 with something added"));
    std::unique_ptr<platform::UpdateSession> s = session();
    std::vector<platform::Update> found;
    ASSERT_TRUE(s->search(kDrivers, found));
    ASSERT_TRUE(s->download(found));
    EXPECT_FALSE(s->install(found));
    EXPECT_TRUE(s->lastError().startsWith(QStringLiteral("fwupd: Install failed: "))) << s->lastError().toStdString();
    EXPECT_FALSE(newCalls()
                     .filter(QStringLiteral("Install d1"))
                     .contains(QStringLiteral("Install d1 DOCK 1.2.3 with something added")));
}

TEST_F(UpdateAgentTest, ADaemonThatIsAbsentFailsItsSearches) {
    // Each daemon answers only its own criteria. With PackageKit alone a driver search fails, and
    // once PackageKit is gone and fwupd runs, the software and security searches fail.
    startPackageKit();
    std::vector<platform::Update> found;
    EXPECT_FALSE(session()->search(kDrivers, found)) << "no fwupd";
    m_packageKitService.reset();
    startFwupd(desk());
    EXPECT_FALSE(session()->search(kSoftware, found)) << "no PackageKit";
    EXPECT_FALSE(session()->search(kSecurity, found));
}

}  // namespace
}  // namespace hosttest
