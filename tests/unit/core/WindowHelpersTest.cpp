/*
 * Tests the checkwindow helpers that search and act on the simulated desktop's top-level windows,
 * and SetTopMost. addWindow puts each new window above the earlier ones. Actions such as close
 * requests appear in the machine's trace, and isOpen checks the desktop's window list. The
 * ZoneAlarm watchers write the found handle into state().ZoneAlarmScanWindow, and WATCHZONEALARM
 * also adds a line to the main window's ZA1 list.
 */
#include "MainWindowFixture.h"

#include "core/CoreForms.h"
#include "core/OnTop.h"

#include <QListWidget>
#include <algorithm>

namespace {

class WindowHelpersTest : public MainWindowFixture {
protected:
    core::checkwindow& cw() { return core::forms().checkwindow.get(); }
    platform::Desktop& desktop() { return *m_machine->platform().desktop; }

    // Searches the whole list of top-level windows for the handle.
    bool isOpen(platform::WindowHandle h) {
        const auto all = desktop().topLevelWindows();
        return std::find(all.begin(), all.end(), h) != all.end();
    }

    // Reads ZA1's items as text, in list order.
    QStringList za1() const {
        QStringList lines;
        QListWidget* list = core::mainWindow().ZA1;
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }

    // Plants a stale handle and a stale line, so that each test can show they are replaced or
    // cleared.
    void leaveOldZoneAlarmState() {
        state().ZoneAlarmScanWindow = 4242;
        main().ZA1->addItem(QStringLiteral("old line"));
    }
};

// The argument does not pick the window: "anything" still finds the title that reads exactly
// "scanning status" in any case. The near miss with a suffix is skipped. The ZA1 line is the title
// followed by the handle, nothing is traced, and the window stays open.
TEST_F(WindowHelpersTest, ZoneAlarmWindowNeedsTheWholeTitleInAnyCase) {
    // The near miss lies above the real one: the walk must go past it.
    const auto wanted = m_machine->addWindow(QStringLiteral("Scanning STATUS"));
    m_machine->addWindow(QStringLiteral("scanning status - 5%"));
    leaveOldZoneAlarmState();
    cw().WATCHZONEALARM(QStringLiteral("anything"));
    EXPECT_EQ(state().ZoneAlarmScanWindow, wanted);
    ASSERT_EQ(za1().size(), 1);
    EXPECT_EQ(za1().first().compare(QStringLiteral("scanning status ") + QString::number(wanted), Qt::CaseInsensitive),
              0)
        << za1().first().toStdString();
    EXPECT_TRUE(trace().isEmpty());
    EXPECT_TRUE(isOpen(wanted));

    leaveOldZoneAlarmState();
    // The test form records the handle but leaves ZA1 empty.
    cw().TESTWATCHZONEALARM(QStringLiteral("anything"));
    EXPECT_EQ(state().ZoneAlarmScanWindow, wanted);
    EXPECT_TRUE(za1().isEmpty());
}

// A title with a suffix and one with the words reversed do not match. Both forms reset the handle
// to 0 and empty ZA1.
TEST_F(WindowHelpersTest, NoZoneAlarmWindowClearsWhatWasThere) {
    m_machine->addWindow(QStringLiteral("scanning status - 5%"));
    m_machine->addWindow(QStringLiteral("status scanning"));
    for (bool test : {false, true}) {
        SCOPED_TRACE(test ? "TESTWATCHZONEALARM" : "WATCHZONEALARM");
        leaveOldZoneAlarmState();
        if (test)
            cw().TESTWATCHZONEALARM(QStringLiteral("scanning status"));
        else
            cw().WATCHZONEALARM(QStringLiteral("scanning status"));
        EXPECT_EQ(state().ZoneAlarmScanWindow, 0);
        EXPECT_TRUE(za1().isEmpty());
    }
}

// A title containing the name in any case sets UserLoggedOn to 1, leaves that window open and
// traces nothing. With no such window, the flag keeps whatever value it had.
TEST_F(WindowHelpersTest, CompanionWindowMarksTheUserLoggedOnAndStaysOpen) {
    state().UserLoggedOn = 0;
    cw().CloseWindow(QStringLiteral("Lullmate"));
    EXPECT_EQ(state().UserLoggedOn, 0);

    const auto companion = m_machine->addWindow(QStringLiteral("XX LULLMATE yy"));
    cw().CloseWindow(QStringLiteral("Lullmate"));
    EXPECT_EQ(state().UserLoggedOn, 1);
    EXPECT_TRUE(isOpen(companion));
    EXPECT_TRUE(trace().isEmpty());

    // Never reset here once the companion has gone.
    m_machine->closeWindow(QStringLiteral("XX LULLMATE yy"));
    cw().CloseWindow(QStringLiteral("Lullmate"));
    EXPECT_EQ(state().UserLoggedOn, 1);
}

// Only the upper of the two matching windows gets a close request. A text that matches nothing
// adds no trace line.
TEST_F(WindowHelpersTest, CloseGoesToTheTopmostMatchOnly) {
    const auto lower = m_machine->addWindow(QStringLiteral("Disk defrag - C:"));
    const auto upper = m_machine->addWindow(QStringLiteral("DEFRAG report"));
    m_machine->addWindow(QStringLiteral("Notepad"));
    cw().CLOSECLEANMGR(QStringLiteral("defrag"));
    EXPECT_EQ(trace(), QStringList{QStringLiteral("close-request \"DEFRAG report\"")});
    EXPECT_FALSE(isOpen(upper));
    EXPECT_TRUE(isOpen(lower));

    cw().CLOSECLEANMGR(QStringLiteral("no such window"));
    EXPECT_EQ(trace().size(), 1);
}

// A disabled window gets neither EndTask nor a close request.
TEST_F(WindowHelpersTest, DisabledWindowIsLeftAlone) {
    const auto busy = m_machine->addWindow(QStringLiteral("Disk Cleanup"), true);
    cw().EndTask(busy);
    cw().CLOSECLEANMGR(QStringLiteral("cleanup"));
    EXPECT_TRUE(trace().isEmpty());
    EXPECT_TRUE(isOpen(busy));
}

// EndTask on the utility window's own handle throws ProgramEnded and marks the runtime ended,
// without tracing a close.
TEST_F(WindowHelpersTest, EndTaskOnTheUtilityWindowEndsTheProgram) {
    const auto own = cw().ownHandle();
    ASSERT_NE(own, 0);
    EXPECT_THROW(cw().EndTask(own), rt::ProgramEnded);
    EXPECT_TRUE(m_runtime.ended());
    EXPECT_TRUE(trace().isEmpty());
}

TEST_F(WindowHelpersTest, EndTaskOnAWindowOwnedByTheUtilityWindowEndsTheProgram) {
    const auto own = cw().ownHandle();
    // The third argument makes the new window owned by the window with that title, and the ASSERT
    // confirms it.
    const auto owned = m_machine->addWindow(QStringLiteral("Owned dialog"), false, cw().windowTitle());
    ASSERT_EQ(desktop().owner(owned), own);
    EXPECT_THROW(cw().EndTask(owned), rt::ProgramEnded);
    EXPECT_TRUE(trace().isEmpty());
}

// SetTopMost with -1 shows the hidden form at the front of the desktop with
// WA_ShowWithoutActivating set, so showing it does not take the focus. hide puts the form back to
// its hidden state.
TEST_F(WindowHelpersTest, SetTopMostShowsAHiddenFormOnTop) {
    core::checkwindow& form = cw();
    const auto h = form.ownHandle();
    m_machine->addWindow(QStringLiteral("Above"));
    ASSERT_FALSE(form.isVisible());
    ASSERT_NE(desktop().topLevelWindows().front(), h);
    core::SetTopMost(&form, -1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(desktop().topLevelWindows().front(), h);
    EXPECT_TRUE(form.testAttribute(Qt::WA_ShowWithoutActivating));
    form.hide();
}

}  // namespace
