#include "LullmeterTestSeam.h"
#include "MainWindowFixture.h"

#include "runtime/Registry.h"
#include "store/Settings.h"

namespace {

using DelayTest = MainWindowFixture;

// A delay that ends while the console is open: the countdown resumes, but the activity poll stays
// silent until the console closes.
TEST_F(DelayTest, EndsWhileTheConsoleIsOpen) {
    state().ConsoleOpen = 1;
    state().UserDelayed = 1;
    state().CountdownSeconds = 42;
    core::LullmeterTestSeam::setUserDelaySeconds(1799);
    main().Timer12.setInterval(1000);
    main().Timer12.fire();
    EXPECT_EQ(state().UserDelayed, 0);
    EXPECT_EQ(main().Timer12.interval(), 0);
    EXPECT_EQ(main().Timer3.interval(), 1000);
    EXPECT_EQ(main().Timer2.interval(), 500);
    EXPECT_EQ(main().Timer1.interval(), 0);
    EXPECT_EQ(trace().last(), QStringLiteral("log 2 110 \"Lullmeter, User Delayed Lullmeter, Countdown Restarted\""));

    m_machine->setPointer(300, 300);
    main().Timer2.fire();
    EXPECT_EQ(state().CountdownSeconds, 42);
    state().ConsoleOpen = 0;
    main().Timer2.fire();
    EXPECT_EQ(state().CountdownSeconds, 0);
}

// Until its 1800th tick the delay only keeps itself going.
TEST_F(DelayTest, TicksBeforeTheEndKeepTheDelay) {
    main().Timer12.setInterval(1000);
    main().DS->enabled = true;
    main().Timer12.fire();
    EXPECT_EQ(state().UserDelayed, 1);
    EXPECT_EQ(rt::Registry::instance().var(QStringLiteral("Lullmeter.UserDelaySeconds")), QStringLiteral("1"));
    EXPECT_FALSE(main().DS->enabled);
    EXPECT_EQ(main().Timer3.interval(), 0);
    // A stopped delay timer's tick does nothing.
    main().Timer12.setInterval(0);
    main().Timer12.fire();
    EXPECT_EQ(rt::Registry::instance().var(QStringLiteral("Lullmeter.UserDelaySeconds")), QStringLiteral("1"));
}

}  // namespace
