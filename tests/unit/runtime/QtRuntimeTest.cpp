// The real-time runtime backs each armed timer by a QTimer; checked without waiting for one.

#include "TestApplication.h"

#include "runtime/QtRuntime.h"
#include "runtime/Timer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTimer>

namespace {

class QtRuntimeTimers : public ::testing::Test {
protected:
    QtRuntimeTimers() {
        ensureTestApplication();
        rt::setRuntime(&qrt);
    }
    ~QtRuntimeTimers() override { rt::setRuntime(nullptr); }

    static QTimer* backend(const rt::Timer& timer) { return static_cast<QTimer*>(timer.backendData); }
    // The tick that processEvents would deliver, delivered here and now.
    static void deliverTick(const rt::Timer& timer) {
        QMetaObject::invokeMethod(backend(timer), "timeout", Qt::DirectConnection);
    }

    rt::QtRuntime qrt;
};

TEST_F(QtRuntimeTimers, IntervalAndEnabledFlagDriveTheQTimer) {
    rt::Timer timer(QStringLiteral("Lullmeter.Timer1"), [] {});
    EXPECT_EQ(backend(timer), nullptr);  // nothing until first armed

    timer.setInterval(1000);
    ASSERT_NE(backend(timer), nullptr);
    EXPECT_TRUE(backend(timer)->isActive());
    EXPECT_EQ(backend(timer)->interval(), 1000);
    EXPECT_EQ(backend(timer)->timerType(), Qt::CoarseTimer) << "a second's tick may move by 5 %";

    timer.setEnabled(false);
    EXPECT_FALSE(backend(timer)->isActive());
    timer.setInterval(250);
    EXPECT_FALSE(backend(timer)->isActive());
    timer.setEnabled(true);
    EXPECT_TRUE(backend(timer)->isActive());
    EXPECT_EQ(backend(timer)->interval(), 250);
    EXPECT_EQ(backend(timer)->timerType(), Qt::PreciseTimer);

    timer.setInterval(0);
    EXPECT_FALSE(backend(timer)->isActive());
}

TEST_F(QtRuntimeTimers, RestingTimerStopsItsQTimerAndTicksAtOnceWhenWoken) {
    int ticks = 0;
    rt::Timer timer(QStringLiteral("Lullmeter.Timer18"), [&] { ++ticks; });
    timer.setInterval(10);
    timer.rest();
    EXPECT_FALSE(backend(timer)->isActive());
    timer.setInterval(10);
    EXPECT_FALSE(backend(timer)->isActive()) << "re-armed while resting";

    timer.wake();
    EXPECT_EQ(backend(timer)->interval(), 0);
    for (int i = 0; i < 100 && ticks == 0; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(backend(timer)->isActive());
    EXPECT_EQ(backend(timer)->interval(), 10);
}

// A tick delivered while handlers run, as processEvents inside them would deliver it: the timer
// ticks inside another timer's handler, never inside its own.
TEST_F(QtRuntimeTimers, ATimerTicksInsideAnotherHandlerButNotInsideItsOwn) {
    int watcherTicks = 0;
    int countdownTicks = 0;
    rt::Timer* countdownTimer = nullptr;
    rt::Timer watcher(QStringLiteral("Lullmeter.Timer18"), [&] {
        ++watcherTicks;
        if (watcherTicks == 1) deliverTick(*countdownTimer);
    });
    rt::Timer countdown(QStringLiteral("Lullmeter.Timer3"), [&] {
        ++countdownTicks;
        deliverTick(watcher);          // inside the countdown, inside the watcher: it ticks
        deliverTick(*countdownTimer);  // the countdown's own: it waits
    });
    countdownTimer = &countdown;
    watcher.setInterval(10);
    countdown.setInterval(1000);
    deliverTick(watcher);
    EXPECT_EQ(watcherTicks, 2);
    EXPECT_EQ(countdownTicks, 1);
    EXPECT_TRUE(backend(watcher)->isActive());
    EXPECT_FALSE(watcher.running());
}

TEST_F(QtRuntimeTimers, TickMsIsMonotonicAndDoEventsReturns) {
    const qint64 before_ms = qrt.tickMs();
    rt::DoEvents();
    EXPECT_GE(qrt.tickMs(), before_ms);
}

TEST_F(QtRuntimeTimers, DoEventsAlsoHandlesWhatItsEventsPostInTurn) {
    // As a list lays out a new item and then asks to be painted: the paint must not wait for the
    // next DoEvents, which may come only after a long sleep.
    QObject context;
    int handled = 0;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            ++handled;
            QMetaObject::invokeMethod(
                &context, [&] { ++handled; }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    rt::DoEvents();
    EXPECT_EQ(handled, 2);
}

TEST_F(QtRuntimeTimers, RunEventsUntilHandlesEventsUntilOneMakesItDone) {
    bool done = false;
    int looks = 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { done = true; }, Qt::QueuedConnection);
    qrt.runEventsUntil([&] {
        ++looks;
        return done;
    });
    EXPECT_TRUE(done);
    EXPECT_LE(looks, 3) << "the wait blocks for events instead of looking again and again";
}

}  // namespace

namespace {

// The local time in a zone whose offset is no whole hour, read with the zone looked up anew.
TEST(QtRuntimeClock, NowIsTheLocalWallClockTimeOfTheZone) {
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "XST-5:30");  // 5 h 30 min ahead of universal time, no zone file needed
    rt::QtRuntime clock;
    const qint64 utcBefore_ms = QDateTime::currentMSecsSinceEpoch();
    const QDateTime now = clock.now();
    const QDateTime again = clock.now();  // the offset from the first lookup
    const qint64 utcAfter_ms = QDateTime::currentMSecsSinceEpoch();
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);

    for (const QDateTime& t : {now, again}) {
        EXPECT_EQ(t.offsetFromUtc(), 5 * 3600 + 30 * 60);
        EXPECT_GE(t.toMSecsSinceEpoch(), utcBefore_ms);
        EXPECT_LE(t.toMSecsSinceEpoch(), utcAfter_ms);
        const QDateTime wall =
            QDateTime::fromMSecsSinceEpoch(t.toMSecsSinceEpoch(), Qt::UTC).addSecs(5 * 3600 + 30 * 60);
        EXPECT_EQ(t.date(), wall.date());
        EXPECT_EQ(t.time(), wall.time());
    }
}

}  // namespace
