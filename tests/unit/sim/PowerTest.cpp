/*
 * Checks the simulated power services. A hibernate or suspend request either puts the machine to
 * sleep, moving virtual time forward, or is refused and returns at once. Obeyed shutdown-type
 * actions end the program by throwing rt::ProgramEnded after tracing, while ignored ones are only
 * traced. Each test configures a sim::PowerMode or flag on the machine, calls platform::Power, and
 * then checks the tick count, the return value and the trace.
 */
#include "SimFixture.h"

#include "runtime/Timer.h"

namespace {

constexpr qint64 kHour_ms = 60 * 60 * 1000;

class SimPowerTest : public SimFixture {};

TEST_F(SimPowerTest, AllowedStateSleepsTheMachineRefusedOrMissingOneReturnsAtOnce) {
    platform::Power& power = *p().power;
    machine.setPowerSuspend(sim::PowerMode::Refuse);
    // Sets how long an allowed sleep lasts; without it the default is eight hours.
    machine.setPowerSleep(2 * kHour_ms);
    const QDateTime before = runtime.now();

    // Both report true even though suspend is set to refuse. A refused request is still reported
    // as allowed and only fails when attempted.
    EXPECT_TRUE(power.hibernateAllowed());
    EXPECT_TRUE(power.suspendAllowed());
    // true requests hibernation. It is allowed, so the tick count and the clock both move forward
    // by the two-hour sleep.
    EXPECT_TRUE(power.setSuspendState(true));
    EXPECT_EQ(runtime.tickMs(), 2 * kHour_ms);
    EXPECT_EQ(runtime.now(), before.addMSecs(2 * kHour_ms));
    // false requests suspend, which is set to refuse. It returns false without advancing time.
    EXPECT_FALSE(power.setSuspendState(false));

    machine.setPowerHibernate(sim::PowerMode::No);
    EXPECT_FALSE(power.hibernateAllowed());
    // With hibernation set to No, the call fails and the tick count stays at 2 hours.
    EXPECT_FALSE(power.setSuspendState(true));
    EXPECT_EQ(runtime.tickMs(), 2 * kHour_ms);
    EXPECT_EQ(trace(), (QStringList{QStringLiteral("power hibernate"), QStringLiteral("power suspend refused"),
                                    QStringLiteral("power hibernate refused")}));
}

TEST_F(SimPowerTest, NoTimerTicksWhileTheSleepIsPendingAndADueOneTicksOnceAfterwards) {
    int ticks = 0;
    // A one-minute timer would be due 120 times over a two-hour sleep, but it must not tick during
    // the sleep and must tick only once when events run afterwards.
    rt::Timer timer(QStringLiteral("Test.Timer1"), [&] { ++ticks; });
    timer.setInterval(60 * 1000);
    machine.setPowerSleep(2 * kHour_ms);

    EXPECT_TRUE(p().power->setSuspendState(true));
    EXPECT_EQ(ticks, 0);
    runtime.doEvents();
    EXPECT_EQ(ticks, 1);
}

TEST_F(SimPowerTest, DefaultSleepIsEightHours) {
    // A suspend with default settings succeeds and sleeps eight hours.
    EXPECT_TRUE(p().power->setSuspendState(false));
    EXPECT_EQ(runtime.tickMs(), 8 * kHour_ms);
    EXPECT_EQ(trace(), QStringList{QStringLiteral("power suspend")});
}

TEST_F(SimPowerTest, ObeyedPowerActionEndsTheProgramAfterTracing) {
    struct Case {
        std::function<void(platform::Power&)> call;
        const char* line;
    };
    // Each flag value passed to exitWindows maps to the trace word shown beside it.
    const Case cases[] = {
        {[](platform::Power& pw) { pw.exitWindows(12); }, "power poweroff"},
        {[](platform::Power& pw) { pw.exitWindows(2); }, "power reboot"},
        {[](platform::Power& pw) { pw.exitWindows(0); }, "power logoff"},
        {[](platform::Power& pw) { pw.shutdownNow(); }, "power shutdown-now"},
    };
    for (const Case& c : cases) {
        // Every case needs a fresh runtime and machine, because an obeyed action ends the program
        // and leaves its runtime ended.
        rt::VirtualRuntime rt;
        rt.setPumpQtEvents(false);
        QTemporaryDir dir;
        sim::Machine m(rt, dir.path());
        int ended = 0;
        m.setProgramEndedHandler([&] { ++ended; });
        // The ended handler runs once and the trace line is written before rt::ProgramEnded is
        // thrown.
        EXPECT_THROW(c.call(*m.platform().power), rt::ProgramEnded) << c.line;
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(rt.ended());
        EXPECT_EQ(m.trace().lines(), QStringList{QLatin1String(c.line)});
    }
}

TEST_F(SimPowerTest, IgnoredPowerActionIsOnlyRecorded) {
    // With power-off not obeyed, the calls return normally and the program keeps running. An
    // unlisted flag such as 4 is traced with its number.
    machine.setPowerOffObeyed(false);
    EXPECT_TRUE(p().power->exitWindows(12));
    EXPECT_TRUE(p().power->exitWindows(4));
    p().power->shutdownNow();
    p().power->lockWorkStation();
    EXPECT_FALSE(runtime.ended());
    EXPECT_EQ(trace(), (QStringList{QStringLiteral("power poweroff"), QStringLiteral("power exitwindows 4"),
                                    QStringLiteral("power shutdown-now"), QStringLiteral("lock")}));
}

TEST_F(SimPowerTest, ShutdownPrivilegeLeavesTheConfiguredLastError) {
    p().system->setLastError(5);
    // The privilege call sets the last error to the configured value, 0 by default, overwriting
    // the earlier 5.
    p().power->enableShutdownPrivilege();
    EXPECT_EQ(p().system->lastError(), 0u);
    machine.setPrivilegeError(1300);
    p().power->enableShutdownPrivilege();
    EXPECT_EQ(p().system->lastError(), 1300u);
}

}  // namespace
