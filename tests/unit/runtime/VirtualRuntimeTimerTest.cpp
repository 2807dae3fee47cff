// Timer semantics under the virtual runtime: order, re-arming, the enabled flag, late ticks.

#include "VirtualRuntimeFixture.h"

#include "runtime/Registry.h"

namespace {

using TimerSemantics = VirtualRuntimeFixture;

TEST_F(TimerSemantics, TicksRunInDueOrderAndTiesInArmingOrder) {
    auto a = makeTimer("A", 300);
    auto b = makeTimer("B", 200);
    auto c = makeTimer("C", 300);
    vrt.advance(600);
    // At 600 all three are due: arming order decides, not the order of their last ticks.
    EXPECT_EQ(takeLog(), (Log{"B@200", "A@300", "C@300", "B@400", "A@600", "B@600", "C@600"}));
    EXPECT_EQ(vrt.tickMs(), 600);
}

TEST_F(TimerSemantics, ReArmingGivesANewPlaceAmongTies) {
    auto a = makeTimer("A", 500);
    auto b = makeTimer("B", 500);
    vrt.advance(100);
    a->setInterval(400);  // due at 500 like B, but armed after it
    vrt.advance(400);
    EXPECT_EQ(takeLog(), (Log{"B@500", "A@500"}));
}

TEST_F(TimerSemantics, SettingTheIntervalRestartsThePeriodEvenWithTheSameValue) {
    auto a = makeTimer("A", 1000);
    vrt.advance(600);
    a->setInterval(1000);
    vrt.advance(999);
    EXPECT_TRUE(takeLog().empty());
    vrt.advance(1);
    EXPECT_EQ(takeLog(), (Log{"A@1600"}));

    a->setInterval(0);
    vrt.advance(5000);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_FALSE(a->armed());
}

TEST_F(TimerSemantics, EnabledFlagPausesAndContinuesWithoutTouchingTheInterval) {
    auto a = makeTimer("A", 1000);
    vrt.advance(400);
    a->setEnabled(false);
    vrt.advance(2000);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(a->interval(), 1000);

    a->setEnabled(true);  // at 2400: a fresh period
    vrt.advance(1000);
    EXPECT_EQ(takeLog(), (Log{"A@3400"}));

    // Re-enabling a timer that is enabled already keeps its period.
    vrt.advance(500);
    a->setEnabled(true);
    vrt.advance(500);
    EXPECT_EQ(takeLog(), (Log{"A@4400"}));

    // An interval set while disabled is kept for later and does not start it.
    a->setEnabled(false);
    a->setInterval(200);
    vrt.advance(1000);
    EXPECT_TRUE(takeLog().empty());
    a->setEnabled(true);
    vrt.advance(200);
    EXPECT_EQ(takeLog(), (Log{"A@5600"}));
}

TEST_F(TimerSemantics, RestingTimerWaitsForItsWakeAndKeepsRestingWhenReArmed) {
    auto a = makeTimer("A", 10);
    vrt.advance(10);
    a->rest();
    a->setInterval(10);  // a re-arm, as a once-a-second check does, is no wake
    vrt.advance(1000);
    EXPECT_EQ(takeLog(), (Log{"A@10"}));
    EXPECT_TRUE(a->resting());
    EXPECT_EQ(a->interval(), 10);

    a->wake();  // at 1010: a tick at once, then its period as before
    vrt.advance(20);
    EXPECT_EQ(takeLog(), (Log{"A@1010", "A@1020", "A@1030"}));

    // Stopping or disabling ends the rest: armed again, it ticks without a wake; a late wake
    // changes nothing.
    a->rest();
    a->setInterval(0);
    EXPECT_FALSE(a->resting());
    a->setInterval(10);
    a->wake();
    vrt.advance(10);
    EXPECT_EQ(takeLog(), (Log{"A@1040"}));
    a->rest();
    a->setEnabled(false);
    a->setEnabled(true);
    vrt.advance(10);
    EXPECT_EQ(takeLog(), (Log{"A@1050"}));

    // A timer that is not armed does not rest.
    a->setEnabled(false);
    a->rest();
    EXPECT_FALSE(a->resting());
}

TEST_F(TimerSemantics, HandlerThatReArmsOrStopsItsOwnTimerWins) {
    int ticks = 0;
    rt::Timer a(QStringLiteral("A"), [&] {
        note("A");
        ++ticks;
        if (ticks == 1) a.setInterval(500);  // shorter period from now
        if (ticks == 2) a.setInterval(500);  // same period again: still one tick per due time
        if (ticks == 3) a.setInterval(0);    // one-shot from here on
    });
    a.setInterval(1000);
    vrt.advance(5000);
    EXPECT_EQ(takeLog(), (Log{"A@1000", "A@1500", "A@2000"}));
}

TEST_F(TimerSemantics, LateTickRunsOnceThenResumesItsPeriodFromItsRun) {
    bool slept = false;
    rt::Timer a(QStringLiteral("A"), [&] {
        note("A");
        if (!slept) {
            slept = true;
            rt::Sleep(2500);  // misses the ticks due at 2000 and 3000
        }
    });
    a.setInterval(1000);
    vrt.advance(5000);
    EXPECT_EQ(takeLog(), (Log{"A@1000", "A@3500", "A@4500"}));
}

TEST_F(TimerSemantics, SleepRunsNoTimerAndEachDueTimerTicksOnceAfterwards) {
    auto a = makeTimer("A", 1000);
    auto b = makeTimer("B", 1500);
    rt::Sleep(5000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(vrt.tickMs(), 5000);
    rt::DoEvents();
    EXPECT_EQ(takeLog(), (Log{"A@5000", "B@5000"}));
    vrt.advance(1000);
    EXPECT_EQ(takeLog(), (Log{"A@6000"}));
    vrt.advance(500);
    EXPECT_EQ(takeLog(), (Log{"B@6500"}));
}

TEST_F(TimerSemantics, TimerDestroyedByItsOwnHandlerIsGoneAtOnce) {
    auto self = std::make_unique<rt::Timer>(QStringLiteral("Form.Timer1"), nullptr);
    auto other = makeTimer("B", 1000);
    self = std::make_unique<rt::Timer>(QStringLiteral("Form.Timer1"), [&] {
        note("A");
        self.reset();  // the form unloads itself from its own timer
    });
    self->setInterval(1000);
    vrt.advance(3000);
    EXPECT_EQ(takeLog(), (Log{"B@1000", "A@1000", "B@2000", "B@3000"}));
    EXPECT_EQ(rt::Registry::instance().timer(QStringLiteral("Form.Timer1")), nullptr);
}

TEST_F(TimerSemantics, TimerIsFoundByItsFullNameWhileItLives) {
    auto& registry = rt::Registry::instance();
    const QString name = QStringLiteral("Lullmeter.Timer3");
    auto first = std::make_unique<rt::Timer>(name, nullptr);
    EXPECT_EQ(registry.timer(name), first.get());
    // A second instance of the form takes the name; the first going away must not remove it.
    auto second = std::make_unique<rt::Timer>(name, nullptr);
    first.reset();
    EXPECT_EQ(registry.timer(name), second.get());
    second.reset();
    EXPECT_EQ(registry.timer(name), nullptr);
}

TEST_F(TimerSemantics, TwelveHoursOfASecondTimerRunEveryTick) {
    int ticks = 0;
    rt::Timer a(QStringLiteral("A"), [&] { ++ticks; });
    a.setInterval(1000);
    vrt.advance(12LL * 60 * 60 * 1000);
    EXPECT_EQ(ticks, 43200);
}

}  // namespace
