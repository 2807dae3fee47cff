// The privileged part's settings and update methods, served in-process on the private bus, and the
// program's client of them: what a desktop user may and may not make it do.
#include "EventsUntil.h"
#include "FakePackageKit.h"
#include "FakePolkit.h"
#include "PrivateBus.h"
#include "daemon/ConsoleTokens.h"
#include "daemon/ServiceObject.h"
#include "daemon/UpdateInstaller.h"
#include "platform/Platform.h"
#include "platform/linux/LinuxSettingsService.h"
#include "platform/linux/LinuxUpdateAgent.h"
#include "platform/linux/ServiceUpdateAgent.h"
#include "platform/linux/SystemService.h"
#include "store/ACCDATA.h"
#include "store/AdministratorLogin.h"
#include "store/DeliveredDatabase.h"
#include "store/LocalTables.h"
#include "store/PasswordForm.h"
#include "store/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <QDBusMessage>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>
#include <limits>

using namespace linuxbackend;
namespace ss = linuxbackend::systemservice;

namespace hosttest {
namespace {

// The password the test database is created with; logins and the reset's check both use it.
const QString kServiceFactoryPassword = QStringLiteral("QUOBIX");
// A PackageKit package id in its name;version;arch;data form, offered by the fake PackageKit and
// expected back from the search.
const QString kServiceOpenssl = QStringLiteral("openssl;3.0.11;amd64;security");

// The machine's database as the service keeps it, read past the service.
class DirectRead {
public:
    // Opens its own SQLite connection to the file under a fixed name, so only one DirectRead may
    // exist at a time. If opening fails, reads find nothing and give empty results.
    explicit DirectRead(const QString& file) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(file);
        db.open();
    }
    ~DirectRead() { QSqlDatabase::removeDatabase(kName); }
    // The first row's value at that column ordinal, or an invalid QVariant when the table cannot
    // be read or has no rows.
    QVariant cell(const QString& table, int ordinal) const {
        const auto rows = store::LocalTables::read(QSqlDatabase::database(kName, false), table);
        return rows && !rows->empty() ? (*rows)[0][ordinal] : QVariant();
    }
    std::vector<store::TableRow> table(const QString& table) const {
        // An unreadable table gives an empty vector, not a failure.
        return store::LocalTables::read(QSqlDatabase::database(kName, false), table).value_or(std::vector<store::TableRow>{});
    }

private:
    static inline const QString kName = QStringLiteral("direct-read");
};

class SettingsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        ASSERT_TRUE(m_state.isValid() && m_program.isValid());
        m_database = m_state.path() + QStringLiteral("/data.mde");
        QString error;
        // The database starts with the factory password's form and, below, with a mode that others
        // may read. The 0600 that the first test expects therefore does not come from creation.
        ASSERT_TRUE(store::createDeliveredDatabase(m_database, store::makePasswordHash(kServiceFactoryPassword), &error))
            << qPrintable(error);
        QFile::setPermissions(m_database, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        // polkit authorizes nobody until a test starts it again.
        startPolkit(false);
        m_service = std::make_unique<FakeService>(QString(ss::kBusName));
        ASSERT_TRUE(m_service->isReady());
        auto* object = new lmdaemon::ServiceObject(m_service->connection(), m_program.path(), m_state.path());
        object->setRootTrusted(false);
        object->setUpdateInstaller(std::make_unique<lmdaemon::UpdateInstaller>(
            std::make_unique<LinuxUpdateAgent>(m_service->connection())));
        m_service->exportObject(QString(ss::kObjectPath), object);
        // The client on a backend connection is installed as the platform's settings, so store
        // reads and writes go over the bus to the service object. TearDown uninstalls it and
        // clears the cached settings again.
        m_client = std::make_unique<LinuxSettingsService>(backendConnection());
        m_platform.settings = m_client.get();
        platform::install(&m_platform);
        store::resetSettings();
    }
    void TearDown() override {
        platform::install(nullptr);
        store::resetSettings();
    }

    void startPolkit(bool authorized, const QStringList& authorizeOnly = {}) {
        // The old fake is destroyed first, so its bus name is free when the new one claims it.
        m_polkit.reset();
        m_polkit = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.PolicyKit1"));
        auto* polkit = new FakePolkit(m_log, authorized);
        // Actions named here are authorized even when authorized is false; the tests use this to
        // grant one action at a time.
        polkit->authorizeOnly = authorizeOnly;
        m_polkit->exportObject(QStringLiteral("/org/freedesktop/PolicyKit1/Authority"), polkit);
    }

    // A call of a possibly hostile desktop user, on a connection of its own.
    static QDBusMessage rawCall(const QDBusConnection& bus, const QString& method, const QVariantList& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(QString(ss::kBusName), QString(ss::kObjectPath),
                                                           QString(ss::kInterface), method);
        call.setArguments(args);
        // Blocks for up to 30 seconds; a refusal comes back as an error message, so callers read
        // errorName or type.
        return bus.call(call, QDBus::Block, 30000);
    }

    CallLog m_log;
    QTemporaryDir m_state;
    QTemporaryDir m_program;
    QString m_database;
    std::unique_ptr<FakeService> m_polkit;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<LinuxSettingsService> m_client;
    platform::Platform m_platform;
};

// Reads through the client fill the settings, with the marker kPasswordHeldByService where the
// administrator password's form would be. The raw reply to a userdata read carries no argon2 text.
TEST_F(SettingsServiceTest, TheStoreReadsThroughTheServiceAndThePasswordFormNeverLeavesIt) {
    store::ACCDATA::READUSER();
    store::ACCDATA::READSCHEDULE();
    const store::Settings& s = store::settings();
    EXPECT_EQ(s.AccountName, QStringLiteral("ADMIN"));
    EXPECT_EQ(s.AdminPassword, platform::kPasswordHeldByService);
    EXPECT_EQ(s.EulaAccepted, QStringLiteral("0"));
    EXPECT_EQ(s.WeekSchedule.day(store::Weekday::Monday).Start, QStringLiteral("19:00"));

    const QDBusMessage raw = rawCall(backendConnection(), QStringLiteral("ReadTable"), {QStringLiteral("userdata")});
    EXPECT_FALSE(raw.arguments().isEmpty());
    for (const QVariant& argument : raw.arguments()) EXPECT_FALSE(argument.toString().contains(QStringLiteral("argon2")));

    // The database is the service's alone.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(m_database).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsServiceTest, OnlyALoggedInConsoleWritesAndOnlyUntilItLogsOut) {
    DirectRead direct(m_database);
    store::ACCDATA::READUSER();
    store::ACCDATA::READSCHEDULE();
    // The change is made in memory only; each SAVESCHEDULE below tries to write it through the
    // service.
    store::settings().WeekSchedule.day(store::Weekday::Monday).Start = QStringLiteral("20:00");

    store::ACCDATA::SAVESCHEDULE();
    EXPECT_FALSE(store::ACCDATA::saved()) << "no login, and polkit authorizes nobody";
    // Column 1 of schedule holds Monday's start: 19:00 as delivered, then 20:00 once written while
    // logged in. The 21:00 set after endAdministratorSession never reaches the file.
    EXPECT_EQ(direct.cell(QStringLiteral("schedule"), 1).toString(), QStringLiteral("19:00"));

    EXPECT_FALSE(store::logInAsAdministrator(QStringLiteral("WRONG")));
    ASSERT_TRUE(store::logInAsAdministrator(kServiceFactoryPassword));
    store::ACCDATA::SAVESCHEDULE();
    EXPECT_TRUE(store::ACCDATA::saved());
    EXPECT_EQ(direct.cell(QStringLiteral("schedule"), 1).toString(), QStringLiteral("20:00"));

    store::endAdministratorSession();
    store::settings().WeekSchedule.day(store::Weekday::Monday).Start = QStringLiteral("21:00");
    store::ACCDATA::SAVESCHEDULE();
    EXPECT_FALSE(store::ACCDATA::saved()) << "the console closed";
    EXPECT_EQ(direct.cell(QStringLiteral("schedule"), 1).toString(), QStringLiteral("20:00"));
}

// Each backendConnection call here is a separate bus connection, so the token is shown by a caller
// whose unique name differs from the one that logged in.
TEST_F(SettingsServiceTest, AnotherConnectionCannotUseAConsolesToken) {
    DirectRead direct(m_database);
    const QDBusConnection console = backendConnection();
    const QDBusMessage login = rawCall(console, QStringLiteral("LogIn"), {kServiceFactoryPassword});
    ASSERT_EQ(login.type(), QDBusMessage::ReplyMessage) << qPrintable(login.errorMessage());
    const QString token = login.arguments().value(0).toString();
    ASSERT_FALSE(token.isEmpty());

    // A change of Monday's start, sent once with the token from the other connection and once by
    // the console itself.
    const QVariantMap change{{QStringLiteral("MONSTART"), QStringLiteral("01:00")}};
    const QDBusMessage stolen = rawCall(backendConnection(), QStringLiteral("WriteFirstRow"),
                                        {token, QStringLiteral("schedule"), change});
    EXPECT_EQ(stolen.errorName(), QString(ss::kErrorNotAuthorized));
    EXPECT_EQ(direct.cell(QStringLiteral("schedule"), 1).toString(), QStringLiteral("19:00"));

    EXPECT_EQ(rawCall(console, QStringLiteral("WriteFirstRow"), {token, QStringLiteral("schedule"), change}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(direct.cell(QStringLiteral("schedule"), 1).toString(), QStringLiteral("01:00"));

    rawCall(console, QStringLiteral("LogOut"), {token});
    EXPECT_EQ(rawCall(console, QStringLiteral("WriteFirstRow"), {token, QStringLiteral("schedule"), change}).errorName(),
              QString(ss::kErrorNotAuthorized))
        << "a revoked token";
}

// A logged-in console sends each kind of bad write. Every one must be refused as invalid
// arguments, and the three tables compared at the end must be unchanged.
TEST_F(SettingsServiceTest, WhatACallerSendsIsCheckedBeforeAnythingIsStored) {
    DirectRead direct(m_database);
    const QDBusConnection console = backendConnection();
    const QString token = rawCall(console, QStringLiteral("LogIn"), {kServiceFactoryPassword}).arguments().value(0).toString();
    ASSERT_FALSE(token.isEmpty());
    const auto before = std::make_tuple(direct.table(QStringLiteral("userdata")), direct.table(QStringLiteral("schedule")),
                                        direct.table(QStringLiteral("winmain")));
    // A real hash whose m= memory cost is raised from 65536 to 1048576, so only the cost differs
    // from what the service makes.
    QString heavyForm = store::makePasswordHash(QStringLiteral("x"));
    heavyForm.replace(QStringLiteral("m=65536"), QStringLiteral("m=1048576"));

    struct Case {
        const char* what;
        QString table;
        QVariantMap values;
    };
    const Case cases[] = {
        {"a table that is not the settings'", QStringLiteral("sqlite_master"), {{QStringLiteral("name"), QStringLiteral("x")}}},
        {"the account name", QStringLiteral("userdata"), {{QStringLiteral("ACCNAME"), QStringLiteral("EVE")}}},
        {"the key", QStringLiteral("schedule"), {{QStringLiteral("ID"), 7}}},
        {"a plain password", QStringLiteral("userdata"), {{QStringLiteral("UPASSWORD"), QStringLiteral("12345")}}},
        {"a form of its own cost", QStringLiteral("userdata"), {{QStringLiteral("UPASSWORD"), heavyForm}}},
        {"a text for a number", QStringLiteral("schedule"), {{QStringLiteral("WEEKEND"), QStringLiteral("1")}}},
        {"a number for a text", QStringLiteral("schedule"), {{QStringLiteral("MONSTART"), 1900}}},
        {"a number beyond 16 bits", QStringLiteral("winmain"), {{QStringLiteral("SECURITY"), 70000}}},
        {"the largest unsigned 64-bit number", QStringLiteral("winmain"),
         {{QStringLiteral("SECURITY"), std::numeric_limits<qulonglong>::max()}}},
        {"a huge text", QStringLiteral("schedule"), {{QStringLiteral("MONSTART"), QString(100000, u'9')}}},
        {"one bad column among good ones", QStringLiteral("schedule"),
         {{QStringLiteral("MONSTART"), QStringLiteral("01:00")}, {QStringLiteral("NOSUCH"), QStringLiteral("x")}}},
        {"no column", QStringLiteral("schedule"), {}},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = rawCall(console, QStringLiteral("WriteFirstRow"), {token, c.table, c.values});
        // Each case must get the same error name whatever its fault; c.what names the failing
        // case.
        EXPECT_EQ(reply.errorName(), QString(ss::kErrorInvalidArgs)) << c.what;
    }
    EXPECT_EQ(rawCall(console, QStringLiteral("ReadTable"), {QStringLiteral("sqlite_master")}).errorName(),
              QString(ss::kErrorInvalidArgs));
    // Wrong argument types never reach the method.
    EXPECT_EQ(rawCall(console, QStringLiteral("WriteFirstRow"), {token, 5, QStringLiteral("x")}).type(),
              QDBusMessage::ErrorMessage);
    // An overlong password is answered as a failed login, not as invalid arguments.
    EXPECT_EQ(rawCall(console, QStringLiteral("LogIn"), {QString(5000, u'A')}).errorName(),
              QString(ss::kErrorNotAuthorized));
    EXPECT_EQ(before, std::make_tuple(direct.table(QStringLiteral("userdata")), direct.table(QStringLiteral("schedule")),
                                      direct.table(QStringLiteral("winmain"))));
}

// Column 2 of userdata holds the password's form. Without authorization the reset changes nothing,
// and the service asked polkit about the calling bus name. Once polkit grants only
// kAdministerAction, the reset writes a new form that still matches the factory password, while
// the client keeps the marker.
TEST_F(SettingsServiceTest, TheResetNeedsPolkitsAuthorization) {
    DirectRead direct(m_database);
    const QString stored = direct.cell(QStringLiteral("userdata"), 2).toString();
    store::ACCDATA::READUSER();
    store::ACCDATA::RESETPASSWORD();
    EXPECT_FALSE(store::ACCDATA::saved());
    EXPECT_EQ(direct.cell(QStringLiteral("userdata"), 2).toString(), stored);
    EXPECT_TRUE(m_log.all().join(u'\n').contains(QStringLiteral("CheckAuthorization system-bus-name")));
    EXPECT_FALSE(m_client->isAdministrator());

    startPolkit(false, {QString(ss::kAdministerAction)});
    EXPECT_TRUE(m_client->isAdministrator());
    store::ACCDATA::RESETPASSWORD();
    EXPECT_TRUE(store::ACCDATA::saved());
    const QString reset = direct.cell(QStringLiteral("userdata"), 2).toString();
    EXPECT_NE(reset, stored) << "a new salt";
    EXPECT_TRUE(store::passwordMatches(reset, kServiceFactoryPassword));
    EXPECT_EQ(store::settings().AdminPassword, platform::kPasswordHeldByService);
}

TEST_F(SettingsServiceTest, ADatabaseOthersCannotOpen) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to try as another user";
    // The folder is opened to others, so only the file's own mode keeps nobody out.
    ASSERT_TRUE(QFile::setPermissions(m_state.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                          QFileDevice::ExeOther));
    const QByteArray path = QFile::encodeName(m_database);
    // The child drops to nobody: group before user, because after setuid it could no longer change
    // its group. It exits 2 if it cannot drop, 1 if it opens the file either way, and 0 otherwise;
    // only 0 passes.
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        const bool readable = ::open(path.constData(), O_RDONLY) >= 0;
        const bool writable = ::open(path.constData(), O_WRONLY) >= 0;
        _exit(readable || writable ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a desktop user opened the settings database";
}

// A console's token lives as long as its connection and no longer; its watch of the connection goes
// with it. A caller that left while its password was checked gets none: its watch would never be
// dropped, and once the bus's few hundred watches were used up no console's leaving would be seen.
TEST(ConsoleTokens, NoTokenForACallerThatLeftAndNoWatchOutlivesItsToken) {
    if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
    // Tokens are tied to a caller's unique bus name, here the name of a connection the test can
    // end at will.
    lmdaemon::ConsoleTokens tokens(backendConnection());
    const QString connectionName = QStringLiteral("console-of-tokens-test");
    const QString console = PrivateBus::instance().connect(connectionName).baseService();

    // A second open for the same caller replaces the first token and keeps a single watch of the
    // connection.
    const QString first = tokens.open(console);
    const QString second = tokens.open(console);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_FALSE(tokens.valid(first, console)) << "replaced";
    EXPECT_TRUE(tokens.valid(second, console));
    EXPECT_EQ(tokens.watchCount(), 1);
    tokens.close(second, console);
    EXPECT_EQ(std::make_pair(tokens.count(), tokens.watchCount()), std::make_pair(0, 0)) << "logged out";

    ASSERT_FALSE(tokens.open(console).isEmpty());
    // Leaving the bus must drop both the token and its watch, without any LogOut.
    QDBusConnection::disconnectFromBus(connectionName);
    ASSERT_TRUE(eventsUntil([&] { return tokens.count() == 0; })) << "left the bus";
    EXPECT_EQ(tokens.watchCount(), 0);

    // The name no longer exists on the bus, so open returns an empty token and adds no watch.
    EXPECT_TRUE(tokens.open(console).isEmpty()) << "gone before its check ended";
    EXPECT_EQ(std::make_pair(tokens.count(), tokens.watchCount()), std::make_pair(0, 0));
}

// A machine with neither update daemon: the service's refusal says what it looked for and why
// neither could be reached.
TEST_F(SettingsServiceTest, WithoutPackageKitOrFwupdTheServiceSaysWhatItLookedFor) {
    // polkit grants the update action, so the call reaches the service's search, which finds
    // neither daemon on the private bus.
    startPolkit(false, {QString(ss::kUpdateAction)});
    ServiceUpdateAgent agent(backendConnection());
    auto session = agent.createSession();
    ASSERT_NE(session, nullptr);
    std::vector<platform::Update> found;
    EXPECT_FALSE(session->search(QStringLiteral("IsInstalled=0 and IsAssigned=1"), found));
    // The refusal names each daemon with its bus name and the reasons it was not reached.
    EXPECT_EQ(session->lastError().toStdString(),
              "the machine's service: no update agent: PackageKit (org.freedesktop.PackageKit): not running, and the "
              "system bus has no service file to start it; fwupd (org.freedesktop.fwupd): not running, and the system "
              "bus has no service file to start it");
}

class ServiceUpdatesTest : public SettingsServiceTest {
protected:
    // The fake PackageKit offers one package and accepts updates only from the service object's
    // own unique name. The same request therefore succeeds through the service and fails from the
    // test's connection.
    void SetUp() override {
        SettingsServiceTest::SetUp();
        // GTEST_SKIP in the base SetUp returns only from that function, so a skipped base must end
        // this one too.
        if (IsSkipped()) return;
        m_setup.packages = {{8, kServiceOpenssl, QStringLiteral("TLS")}};
        // As Debian's policy: nobody at night types the administrator password a desktop user's
        // update asks for; the privileged part updates as root.
        const QString privileged = m_service->connection().baseService();
        m_setup.mayUpdate = [privileged](const QString& sender) { return sender == privileged; };
        m_packageKit = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.PackageKit"));
        m_packageKit->exportObject(QStringLiteral("/org/freedesktop/PackageKit"),
                                   new FakePackageKit(m_log, *m_packageKit, m_setup));
    }

    FakePackageKitSetup m_setup;
    std::unique_ptr<FakeService> m_packageKit;
};

// LinuxUpdateAgent talks to PackageKit directly from the test's connection: its search is answered
// but its download is refused. Through ServiceUpdateAgent the same search finds the one package,
// downloads it and installs it. The log shows the install sent in the background with no prompt.
TEST_F(ServiceUpdatesTest, ADesktopUsersOwnUpdateIsRefusedWhereTheServiceInstallsWithNoPrompt) {
    const QString kSecurity = QStringLiteral("IsInstalled=0 and IsAssigned=1");
    {
        LinuxUpdateAgent direct(backendConnection());
        auto session = direct.createSession();
        ASSERT_NE(session, nullptr);
        std::vector<platform::Update> found;
        ASSERT_TRUE(session->search(kSecurity, found));
        EXPECT_FALSE(session->download(found)) << "the desktop user's own update";
    }
    startPolkit(false, {QString(ss::kUpdateAction)});
    ServiceUpdateAgent agent(backendConnection());
    auto session = agent.createSession();
    ASSERT_NE(session, nullptr);
    std::vector<platform::Update> found;
    ASSERT_TRUE(session->search(kSecurity, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, kServiceOpenssl);
    ASSERT_TRUE(session->download(found));
    EXPECT_TRUE(found[0].isDownloaded);
    EXPECT_TRUE(session->install(found));
    EXPECT_TRUE(m_log.all().contains(QStringLiteral("UpdatePackages 2 ") + kServiceOpenssl + QStringLiteral(" [background=true,interactive=false]")))
        << qPrintable(m_log.all().join(u'\n'));
}

// Without the update action the search is refused. With it, a filter other than the security one
// is invalid, and an install of an id that no search returned fails before PackageKit hears of it.
TEST_F(ServiceUpdatesTest, TheServiceInstallsNothingButWhatItsSearchFoundAndOnlyForTheUserAtTheMachine) {
    const QDBusConnection user = backendConnection();
    EXPECT_EQ(rawCall(user, QStringLiteral("SearchUpdates"), {QStringLiteral("IsInstalled=0 and IsAssigned=1")}).errorName(),
              QString(ss::kErrorNotAuthorized))
        << "polkit does not count this caller as the user at the machine";
    startPolkit(false, {QString(ss::kUpdateAction)});
    EXPECT_EQ(rawCall(user, QStringLiteral("SearchUpdates"), {QStringLiteral("IsInstalled=0 or 1=1")}).errorName(),
              QString(ss::kErrorInvalidArgs));
    // An id in package-id form that the search never returned; the log is then checked for its
    // name.
    EXPECT_EQ(rawCall(user, QStringLiteral("InstallUpdates"), {QStringList{QStringLiteral("evil;1.0;amd64;x")}}).errorName(),
              QString(ss::kErrorFailed));
    EXPECT_FALSE(m_log.all().join(u'\n').contains(QStringLiteral("evil")));
}

}  // namespace
}  // namespace hosttest
