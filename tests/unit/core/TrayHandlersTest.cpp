/*
 * Feeds tray messages through the simulated machine's trayPress and checks, through openMenu,
 * which menu the program opened. It also checks that Form_Unload removes the icon exactly once.
 */
#include "MainWindowFixture.h"

#include "platform/Tray.h"

namespace {

using TrayHandlersTest = MainWindowFixture;

TEST_F(TrayHandlersTest, OnlyAButtonPressOpensTheMenu) {
    const struct {
        int message;
        bool opens;
    } cases[] = {
        {platform::kMouseMove, false},      {platform::kLeftButtonDown, true},
        {platform::kLeftButtonUp, false},   {platform::kLeftButtonDoubleClick, false},
        {platform::kRightButtonDown, true}, {platform::kRightButtonUp, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Closing first keeps a menu opened by an earlier case from counting for this one.
        m_machine->closeMenu();
        ASSERT_TRUE(m_machine->trayPress(c.message));
        if (c.opens)
            EXPECT_EQ(m_machine->openMenu(), &main().mnucommon);
        else
            EXPECT_EQ(m_machine->openMenu(), nullptr);
    }
}

TEST_F(TrayHandlersTest, UnloadRemovesTheIcon) {
    ASSERT_TRUE(m_machine->trayState().present);
    main().Form_Unload();
    EXPECT_EQ(trace(), QStringList{QStringLiteral("tray delete")});
    EXPECT_FALSE(m_machine->trayState().present);
    // A second removal (the icon is gone) fails quietly.
    main().Form_Unload();
    // The second unload adds nothing to the trace.
    EXPECT_EQ(trace().size(), 1);
}

}  // namespace
