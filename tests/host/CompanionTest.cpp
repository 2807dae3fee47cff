// The logged-on user as the energy-save sequence sees it on the host: in a user's graphical
// session the desktop holds the companion's window and the user file names the user; anywhere else
// (a login screen, a text console, the program run with no session) neither is there.

#include "FakeLogind.h"
#include "PrivateBus.h"
#include "platform/linux/Backend.h"
#include "platform/linux/LinuxDesktop.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

using namespace linuxbackend;
using platform::WindowHandle;

namespace hosttest {
namespace {

const QString kUserFile = QStringLiteral("C:\\Program Files\\Lullmeter\\bin\\user");

struct CompanionCase {
    const char* name;
    std::optional<SessionSpec> session;  // the program's own session, id "c1"
    bool byProcess;                      // found by the process rather than $XDG_SESSION_ID
    bool loggedOn;
};

SessionSpec sessionOf(const std::function<void(SessionSpec&)>& edit) {
    SessionSpec spec;
    edit(spec);
    return spec;
}

const CompanionCase kCompanionCases[] = {
    {"X11", sessionOf([](SessionSpec&) {}), false, true},
    {"WaylandFoundByProcess", sessionOf([](SessionSpec& s) { s.type = QStringLiteral("wayland"); }), true, true},
    {"InTheBackground", sessionOf([](SessionSpec& s) { s.active = false; }), false, true},
    {"TextConsole", sessionOf([](SessionSpec& s) { s.type = QStringLiteral("tty"); }), false, false},
    {"LoginScreen", sessionOf([](SessionSpec& s) { s.sessionClass = QStringLiteral("greeter"); }), false, false},
    {"NoSession", std::nullopt, true, false},
};

class CompanionTest : public ::testing::TestWithParam<CompanionCase> {
protected:
    void SetUp() override {
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_logind = startFakeLogind(m_log, m_service);
        ASSERT_NE(m_logind, nullptr);
    }

    std::unique_ptr<Backend> backend(const std::optional<QString>& sessionId) {
        Options options;
        options.programFolder = m_program.path();
        options.systemBus = backendConnection();
        options.sessionBus = QDBusConnection(QStringLiteral("none"));
        options.xDisplay = QStringLiteral(":4711");  // no X: the stand-in needs none
        options.runtimeFolder = m_runtime.path();
        options.sessionId = sessionId;
        return createBackend(options);
    }

    CallLog m_log;
    std::unique_ptr<FakeService> m_service;
    FakeLogind* m_logind = nullptr;
    QTemporaryDir m_program;
    QTemporaryDir m_runtime;
};

TEST_P(CompanionTest, StandInAndUserFileOnlyInAGraphicalUserSession) {
    const CompanionCase& c = GetParam();
    if (c.session) m_logind->addSession(QStringLiteral("c1"), *c.session);
    if (c.byProcess) m_logind->setSessionOfEveryProcess(QStringLiteral("c1"));
    const auto b = backend(c.byProcess ? QString() : QStringLiteral("c1"));
    platform::Desktop& desktop = *b->platform().desktop;
    const std::vector<WindowHandle> windows = desktop.topLevelWindows();
    const QString userFile = b->platform().files->hostPath(kUserFile);
    const QString runtimeUserFile = m_runtime.filePath(QStringLiteral("lullmeter/user"));

    if (!c.loggedOn) {
        EXPECT_TRUE(windows.empty());
        EXPECT_FALSE(desktop.isWindow(LinuxDesktop::kCompanionWindow));
        EXPECT_EQ(userFile, m_program.filePath(QStringLiteral("bin/user")));
        EXPECT_FALSE(QFile::exists(runtimeUserFile));
        return;
    }
    ASSERT_EQ(windows, std::vector<WindowHandle>{LinuxDesktop::kCompanionWindow});
    const WindowHandle companion = windows.front();
    EXPECT_GT(companion, WindowHandle(UINT32_MAX)) << "no X window can have its handle";
    EXPECT_TRUE(desktop.isWindow(companion));
    EXPECT_EQ(desktop.title(companion), QStringLiteral("Lullmate - eve"));
    EXPECT_EQ(desktop.owner(companion), 0);
    EXPECT_FALSE(desktop.isDisabled(companion));
    EXPECT_TRUE(desktop.childWindows(companion).empty());
    desktop.postClose(companion);
    EXPECT_TRUE(desktop.isWindow(companion)) << "a close leaves the user logged on";
    EXPECT_EQ(desktop.topLevelWindows(), windows);

    EXPECT_EQ(userFile, runtimeUserFile);
    QFile file(userFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("eve\n"));
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(userFile).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(m_runtime.filePath(QStringLiteral("lullmeter"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_TRUE(m_log.all().isEmpty()) << "nothing was asked of logind but its sessions";
}

INSTANTIATE_TEST_SUITE_P(Sessions, CompanionTest, ::testing::ValuesIn(kCompanionCases),
                         [](const ::testing::TestParamInfo<CompanionCase>& info) {
                             return std::string(info.param.name);
                         });

// A user unit runs under the user's manager, outside the login session: the user's graphical
// session, as logind names it for the user, is the program's. A stale user file from an earlier
// session is overwritten, and a name with a comma is kept whole.
TEST_F(CompanionTest, TheUsersDisplaySessionWhenTheProcessHasNone) {
    m_logind->addSession(QStringLiteral("c7"), sessionOf([](SessionSpec& s) { s.user = QStringLiteral("Doe, Jane"); }));
    m_logind->setUserDisplay(uint(::getuid()), QStringLiteral("c7"));
    QDir(m_runtime.path()).mkdir(QStringLiteral("lullmeter"));
    QFile stale(m_runtime.filePath(QStringLiteral("lullmeter/user")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("mallory, who left long ago\n");
    stale.close();

    const auto b = backend(QString());
    EXPECT_EQ(b->platform().desktop->title(LinuxDesktop::kCompanionWindow), QStringLiteral("Lullmate - Doe, Jane"));
    QFile file(b->platform().files->hostPath(kUserFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\"Doe, Jane\"\n"));
}

// A logind that is there but does not answer proves nobody absent: the program on a display counts
// its own user as logged on, so that the energy save locks and sleeps rather than powering off.
TEST_F(CompanionTest, ALogindThatDoesNotAnswerLeavesTheProgramsUserLoggedOn) {
    m_logind->addSession(QStringLiteral("c1"));
    m_logind->failCalls(QStringLiteral("GetSession"), QStringLiteral("org.freedesktop.DBus.Error.NoReply"));
    const auto b = backend(QStringLiteral("c1"));
    const struct passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(b->platform().desktop->title(LinuxDesktop::kCompanionWindow),
              QStringLiteral("Lullmate - ") + QString::fromLocal8Bit(account->pw_name));
}

}  // namespace
}  // namespace hosttest
