/*
 * Checks the smaller simulated services the program reaches through its platform interface: the
 * tray icon, space-bar and pointer input, clock, processor counter, screen size, system values,
 * the update agent and the screen saver. The pattern is the same throughout: the test configures
 * sim::Machine, calls the platform object the program would call, and checks both the returned
 * values and the trace lines that record visible effects.
 */
#include "SimFixture.h"

#include "runtime/Menu.h"

namespace {

class SimMiscTest : public SimFixture {};

TEST_F(SimMiscTest, TrayTracesOnlyChangesAndReportsPressesWhileItHasAnIcon) {
    platform::Tray& tray = *p().tray;
    QList<int> presses;
    tray.setMouseHandler([&](int message) { presses << message; });
    // Before an icon exists, modify, remove and a simulated press all fail.
    EXPECT_FALSE(tray.modify(platform::TrayPicture::Normal, QStringLiteral("x")));
    EXPECT_FALSE(tray.remove());
    // This press happens while no icon exists, so it never reaches the handler; that is why
    // `presses` ends with a single entry.
    EXPECT_FALSE(machine.trayPress(platform::kRightButtonDown));

    EXPECT_TRUE(tray.add(platform::TrayPicture::Normal, QStringLiteral("Lullmeter")));
    // A second add while the icon is present fails and leaves the first icon in place.
    EXPECT_FALSE(tray.add(platform::TrayPicture::EnergySave, QStringLiteral("Again")));
    // A modify with the same picture and tip still returns true but writes no trace line, as the
    // trace checked below shows.
    EXPECT_TRUE(tray.modify(platform::TrayPicture::Normal, QStringLiteral("Lullmeter")));
    EXPECT_TRUE(tray.modify(platform::TrayPicture::EnergySave, QStringLiteral("EnergySave")));
    EXPECT_EQ(machine.trayState().picture, platform::TrayPicture::EnergySave);
    EXPECT_TRUE(machine.trayPress(platform::kRightButtonDown));
    rt::Menu menu;
    // The popped-up menu is recorded by the machine so a scenario can act on it.
    tray.popupMenu(menu);
    EXPECT_EQ(machine.openMenu(), &menu);
    EXPECT_TRUE(tray.remove());
    EXPECT_FALSE(machine.trayState().present);

    EXPECT_EQ(presses, QList<int>{platform::kRightButtonDown});
    EXPECT_EQ(trace(),
              (QStringList{QStringLiteral("tray add normal \"Lullmeter\""),
                           QStringLiteral("tray modify energysave \"EnergySave\""), QStringLiteral("tray delete")}));
}

TEST_F(SimMiscTest, NoNotificationAreaMeansNoIconAndNoTrace) {
    // With no notification area, add fails without tracing anything.
    machine.setTrayAvailable(false);
    EXPECT_FALSE(p().tray->add(platform::TrayPicture::Normal, QStringLiteral("Lullmeter")));
    EXPECT_TRUE(trace().isEmpty());
}

TEST_F(SimMiscTest, SpaceBarStateBitsAndThePressedSinceBitClearedByTheQuery) {
    platform::Input& input = *p().input;
    EXPECT_EQ(input.asyncKeyState(platform::kVirtualKeySpace), 0);
    // A tap sets only the low "pressed since last query" bit, and the next query clears it.
    machine.keySpace();
    EXPECT_EQ(input.asyncKeyState(platform::kVirtualKeySpace), 1);
    EXPECT_EQ(input.asyncKeyState(platform::kVirtualKeySpace), 0);
    machine.keySpaceDown();
    // Holding the key down gives 0x8001: the high bit shows it is down and the low bit shows it
    // was pressed since the last query. A second query gives 0x8000, because the low bit has been
    // cleared and the key is still held.
    EXPECT_EQ(input.asyncKeyState(platform::kVirtualKeySpace), 0x8001);
    EXPECT_EQ(input.asyncKeyState(platform::kVirtualKeySpace), 0x8000);
    // Only the space key is simulated; any other key, such as 0x41, reads 0.
    EXPECT_EQ(input.asyncKeyState(0x41), 0);
    machine.keySpaceUp();
    EXPECT_EQ(input.asyncKeyState(platform::kVirtualKeySpace), 0);

    QPoint pos(9, 9);
    // pointerPos overwrites its argument; the pointer starts at 0,0.
    EXPECT_TRUE(input.pointerPos(pos));
    EXPECT_EQ(pos, QPoint(0, 0));
    machine.setPointer(200, 300);
    EXPECT_TRUE(input.pointerPos(pos));
    EXPECT_EQ(pos, QPoint(200, 300));
}

TEST_F(SimMiscTest, ClockCpuScreenAndSystemValuesReadBack) {
    const QDateTime at(QDate(2026, 12, 14), QTime(18, 59, 58));
    machine.setClock(at);
    runtime.advance(2000);
    // Time moves only by advance: 2000 ms after setClock, the clock reads exactly two seconds
    // later.
    EXPECT_EQ(runtime.now(), at.addSecs(2));

    platform::ProcessorCounter& cpu = *p().cpu;
    const qint64 query = cpu.openQuery();
    // Only the processor-time counter is known. Any other path gets 0 as its counter id.
    const qint64 counter = cpu.addCounter(query, QStringLiteral("\\Processor(0)\\% Processor Time"));
    EXPECT_NE(counter, 0);
    EXPECT_EQ(cpu.addCounter(query, QStringLiteral("\\Memory\\Pages/sec")), 0);
    EXPECT_TRUE(cpu.collect(query));
    // The counter reads 0 until setCpu sets a value, and the new value is seen without another
    // collect.
    EXPECT_EQ(cpu.value(counter), 0.0);
    machine.setCpu(3.5);
    EXPECT_EQ(cpu.value(counter), 3.5);

    EXPECT_EQ(p().desktop->screenWidthPx(), 1024);
    machine.setScreen(800, 600);
    EXPECT_EQ(p().desktop->screenHeightPx(), 600);

    platform::System& sys = *p().system;
    EXPECT_EQ(sys.windowsDirectory(), QStringLiteral("C:\\WINDOWS"));
    EXPECT_EQ(sys.systemDirectory(), QStringLiteral("C:\\WINDOWS\\system32"));
    EXPECT_FALSE(sys.isAdministrator());
    machine.setAdminCheck(true);
    EXPECT_TRUE(sys.isAdministrator());
    // The first argument is the date separator and the second the time separator.
    machine.setRegional(u'.', u'-');
    EXPECT_EQ(sys.dateSeparator(), u'.');
    EXPECT_EQ(sys.timeSeparator(), u'-');
    machine.setCommandLineArguments(QStringLiteral("-install "));
    // The command line is returned verbatim, trailing blank included.
    EXPECT_EQ(sys.commandLineArguments(), QStringLiteral("-install "));
    EXPECT_EQ(p().files->programFolder(), QStringLiteral("C:\\Program Files\\Lullmeter"));
    // Simulated C: paths map to files under driveCRoot on the host, with forward slashes.
    EXPECT_EQ(p().files->hostPath(QStringLiteral("c:\\sophos.log")),
              machine.driveCRoot() + QStringLiteral("/sophos.log"));
}

TEST_F(SimMiscTest, UpdateAgentFindsDeclaredUpdatesAndFailsAsSetUp) {
    const QString criteria = QStringLiteral("IsInstalled=0 and Type='Software'");
    machine.addUpdate(criteria, QStringLiteral("KB1"));
    // An update added with false is not marked downloaded by download, as the checks below show.
    machine.addUpdate(criteria, QStringLiteral("KB2"), false);
    machine.addUpdate(QStringLiteral("IsInstalled=0"), QStringLiteral("Other"));

    auto session = p().updates->createSession();
    ASSERT_NE(session, nullptr);
    std::vector<platform::Update> found;
    // Search matches the criteria string exactly: the update filed under "IsInstalled=0" is not
    // returned, so two updates are found.
    ASSERT_TRUE(session->search(criteria, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].title, QStringLiteral("KB1"));
    EXPECT_FALSE(found[0].isDownloaded);
    ASSERT_TRUE(session->download(found));
    EXPECT_TRUE(found[0].isDownloaded);
    EXPECT_FALSE(found[1].isDownloaded);
    EXPECT_TRUE(session->install(found));

    // Each failure mode breaks its own step for an existing session. Missing makes createSession
    // return null.
    machine.setUpdateAgent(sim::UpdateAgentMode::FailDownload);
    EXPECT_FALSE(session->download(found));
    machine.setUpdateAgent(sim::UpdateAgentMode::FailInstall);
    EXPECT_FALSE(session->install(found));
    machine.setUpdateAgent(sim::UpdateAgentMode::FailSearch);
    EXPECT_FALSE(session->search(criteria, found));
    machine.setUpdateAgent(sim::UpdateAgentMode::Missing);
    EXPECT_EQ(p().updates->createSession(), nullptr);
}

TEST_F(SimMiscTest, ScreenSaverSettingsAreTraced) {
    // Both screen-saver setters succeed and trace their new value as 0 or 1.
    EXPECT_TRUE(p().screenSaver->setActive(false));
    EXPECT_TRUE(p().screenSaver->setRunning(true));
    EXPECT_EQ(trace(), (QStringList{QStringLiteral("screensaver-active 0"), QStringLiteral("screensaver-running 1")}));
}

}  // namespace
