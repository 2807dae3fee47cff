// DoEvents, world events, the wall clock, End and message boxes under the virtual runtime.

#include "VirtualRuntimeFixture.h"

#include "runtime/Runtime.h"

namespace {

using VirtualEvents = VirtualRuntimeFixture;

TEST_F(VirtualEvents, DoEventsInAHandlerRunsOthersButNeverItsOwnTimerNested) {
    auto b = makeTimer("B", 100);
    bool waited = false;
    rt::Timer a(QStringLiteral("A"), [&] {
        note("A");
        if (waited) return;
        waited = true;
        // A polling wait, as the programs keep their windows alive during long actions.
        while (vrt.tickMs() < 350) rt::DoEvents();
        note("A-done");
    });
    a.setInterval(100);
    b->setInterval(100);  // armed after A: A goes first at 100

    vrt.advance(100);
    // A was due again at 200 and 300 while it ran; it ticks once when it returns. The handler
    // carried the clock past the end of the advance, so the advance stops there.
    EXPECT_EQ(takeLog(), (Log{"A@100", "B@100", "B@200", "B@300", "A-done@350"}));
    EXPECT_EQ(vrt.tickMs(), 350);
    rt::DoEvents();
    EXPECT_EQ(takeLog(), (Log{"A@350"}));
    vrt.advance(100);
    EXPECT_EQ(takeLog(), (Log{"B@400", "A@450"}));
}

TEST_F(VirtualEvents, ATimerTicksInsideAnotherHandlerThatRunsLongInsideItsOwnTick) {
    // A watcher pumps events at each tick; a countdown due at the same moment runs inside that
    // pump, stops its own timer and pumps for 35 ms. The watcher keeps ticking in those pumps,
    // each interval, but never inside its own pump; the countdown runs once.
    std::unique_ptr<rt::Timer> countdown;
    rt::Timer watcher(QStringLiteral("W"), [&] {
        note("W");
        rt::DoEvents();
    });
    countdown = std::make_unique<rt::Timer>(QStringLiteral("C"), [&] {
        note("C");
        countdown->setInterval(0);
        const qint64 until_ms = vrt.tickMs() + 35;
        while (vrt.tickMs() < until_ms) rt::DoEvents();
        note("C-done");
    });
    watcher.setInterval(10);
    countdown->setInterval(20);
    vrt.advance(20);
    EXPECT_EQ(takeLog(), (Log{"W@10", "W@20", "C@20", "W@30", "W@40", "W@50", "C-done@55"}));
    vrt.advance(10);
    EXPECT_EQ(takeLog(), (Log{"W@60"}));
}

TEST_F(VirtualEvents, IdleDoEventsLetsAMillisecondPassSoPollingLoopsEnd) {
    auto a = makeTimer("A", 1000);
    const qint64 start_ms = vrt.tickMs();
    int calls = 0;
    while (vrt.tickMs() - start_ms < 5000) {
        rt::DoEvents();
        ++calls;
    }
    EXPECT_EQ(vrt.tickMs(), 5000);
    EXPECT_EQ(takeLog(), (Log{"A@1000", "A@2000", "A@3000", "A@4000"}));
    // The calls that ran a tick did not move the clock.
    EXPECT_EQ(calls, 5000 + 4);
}

TEST_F(VirtualEvents, WorldEventsRunAtTheirMomentInsideSleepInTimeOrder) {
    auto a = makeTimer("A", 500);
    vrt.scheduleWorldEvent(3000, noter("X"));
    vrt.scheduleWorldEvent(2000, noter("W"));
    vrt.scheduleWorldEvent(2000, noter("Y"));
    const quint64 cancelled = vrt.scheduleWorldEvent(2500, noter("Z"));
    vrt.cancelWorldEvent(cancelled);
    rt::Sleep(4000);
    EXPECT_EQ(takeLog(), (Log{"W@2000", "Y@2000", "X@3000"}));
    EXPECT_EQ(vrt.tickMs(), 4000);
}

TEST_F(VirtualEvents, InputWaitsInsideSleepForTheNextPumpWhileTheWorldKeepsItsTime) {
    auto a = makeTimer("A", 500);
    vrt.scheduleInputEvent(1000, noter("click"));
    vrt.scheduleWorldEvent(2000, noter("W"));
    rt::Sleep(3000);
    EXPECT_EQ(takeLog(), (Log{"W@2000"}));
    // At the pump the held input goes first, before the timer that fell due during the sleep.
    rt::DoEvents();
    EXPECT_EQ(takeLog(), (Log{"click@3000", "A@3000"}));
    vrt.scheduleInputEvent(3200, noter("key"));
    vrt.advance(500);
    EXPECT_EQ(takeLog(), (Log{"key@3200", "A@3500"}));
}

TEST_F(VirtualEvents, AdvanceRunsWorldEventsBeforeATickAtTheSameTime) {
    auto a = makeTimer("A", 1000);
    vrt.scheduleWorldEvent(1000, noter("W"));
    vrt.scheduleWorldEvent(1500, noter("V"));
    vrt.advance(2000);
    EXPECT_EQ(takeLog(), (Log{"W@1000", "A@1000", "V@1500", "A@2000"}));
    vrt.advance(999);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(vrt.tickMs(), 2999);
}

TEST_F(VirtualEvents, WorldEventsAlsoRunWhileAHandlerPollsDoEvents) {
    bool stop = false;
    rt::Timer a(QStringLiteral("A"), [&] {
        while (!stop) rt::DoEvents();
        note("A-done");
    });
    a.setInterval(100);
    vrt.scheduleWorldEvent(700, [&] {
        note("W");
        stop = true;
    });
    vrt.advance(100);
    EXPECT_EQ(takeLog(), (Log{"W@700", "A-done@700"}));
}

TEST_F(VirtualEvents, RunEventsUntilGoesFromEventToEventWithoutPollingAndStopsWhenDone) {
    auto a = makeTimer("A", 1000);
    bool done = false;
    vrt.scheduleWorldEvent(3500, [&] {
        note("W");
        done = true;
    });
    vrt.scheduleWorldEvent(9000, noter("later"));
    int looks = 0;
    vrt.runEventsUntil([&] {
        ++looks;
        return done;
    });
    EXPECT_EQ(takeLog(), (Log{"A@1000", "A@2000", "A@3000", "W@3500"}));
    EXPECT_EQ(vrt.tickMs(), 3500);
    EXPECT_EQ(looks, 5) << "one look before the first event and one after each";

    a->setInterval(0);
    vrt.runEventsUntil([] { return false; });
    EXPECT_EQ(takeLog(), (Log{"later@9000"})) << "with nothing left that could end it, the wait returns";
    vrt.runEventsUntil([] { return true; });
    EXPECT_EQ(vrt.tickMs(), 9000);
}

TEST_F(VirtualEvents, WallClockFollowsVirtualTimeAndJumpsWithoutRunningTimers) {
    const QDate day(2026, 1, 5);
    EXPECT_EQ(rt::Now(), QDateTime(day, QTime(0, 0), Qt::LocalTime));
    auto a = makeTimer("A", 1000);
    vrt.advance(90'500);
    takeLog();
    EXPECT_EQ(rt::Now(), QDateTime(day, QTime(0, 1, 30, 500), Qt::LocalTime));

    vrt.setWallClock(QDateTime(day, QTime(23, 59, 0), Qt::LocalTime));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(vrt.tickMs(), 90'500);
    vrt.advance(61'000);
    EXPECT_EQ(rt::Now(), QDateTime(day.addDays(1), QTime(0, 0, 1), Qt::LocalTime));
    // The jump moved no timer: it kept ticking on its monotonic period.
    EXPECT_EQ(log.front(), "A@91000");
    EXPECT_EQ(log.size(), 61u);
}

TEST_F(VirtualEvents, EndStopsEverythingAndUnwindsThroughTheHandler) {
    int endHandlerCalls = 0;
    vrt.setEndHandler([&](int) { ++endHandlerCalls; });
    auto b = makeTimer("B", 1000);
    vrt.scheduleWorldEvent(5000, noter("W"));
    rt::Timer a(QStringLiteral("A"), [&] {
        note("A");
        rt::End();
        note("after End");  // never runs
    });
    a.setInterval(1500);

    EXPECT_THROW(vrt.advance(10'000), rt::ProgramEnded);
    EXPECT_EQ(takeLog(), (Log{"B@1000", "A@1500"}));
    EXPECT_EQ(endHandlerCalls, 1);
    EXPECT_TRUE(vrt.ended());
    EXPECT_FALSE(a.running());

    // The world goes on after the end; the program's timers do not.
    vrt.advance(10'000);
    rt::DoEvents();
    EXPECT_EQ(takeLog(), (Log{"W@5000"}));
    b->setInterval(10);  // arming after the end changes nothing
    vrt.advance(100);
    EXPECT_TRUE(log.empty());
}

TEST_F(VirtualEvents, ProgramEndedIsNotAnErrorAProgramHandlerCouldSwallow) {
    rt::Timer a(QStringLiteral("A"), [&] {
        try {
            rt::End();
        } catch (const rt::Error&) {
            note("swallowed");
        } catch (const std::exception&) {
            note("swallowed");
        }
    });
    a.setInterval(10);
    EXPECT_THROW(vrt.advance(10), rt::ProgramEnded);
    EXPECT_TRUE(log.empty());
}

TEST_F(VirtualEvents, MessageBoxGoesToTheHandlerAndFailsWithoutOne) {
    try {
        rt::MsgBox(QStringLiteral("Shut down now?"), rt::Buttons::YesNo);
        ADD_FAILURE() << "a message box without an answer must fail";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.description, QStringLiteral("no answer for message box: Shut down now?"));
    }

    rt::MessageBoxRequest seen;
    vrt.setMessageBoxHandler([&](const rt::MessageBoxRequest& request) {
        seen = request;
        return rt::Answer::No;
    });
    EXPECT_EQ(rt::MsgBox(QStringLiteral("Shut down now?"), rt::Buttons::YesNo, rt::Icon::Question,
                         QStringLiteral("Lullmeter")),
              rt::Answer::No);
    EXPECT_EQ(seen.text, QStringLiteral("Shut down now?"));
    EXPECT_EQ(seen.buttons, rt::Buttons::YesNo);
    EXPECT_EQ(seen.icon, rt::Icon::Question);
    EXPECT_EQ(seen.title, QStringLiteral("Lullmeter"));
}

}  // namespace
