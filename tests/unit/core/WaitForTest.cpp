/*
 * Tests WaitFor, which starts a command on the simulated machine and polls its process every half
 * second of virtual time. The wait ends when the process ends, when the start fails, or when the
 * watchdog on Timer17 runs out. Results are read from state(): StepRan is 1 only when the polls at
 * 0, 0.5, 1 and 1.5 s all found the process running, and StepTimedOut is 1 when the watchdog
 * fired. declare gives each program its run time in ms.
 */
#include "MainWindowFixture.h"

namespace {

using WaitForTest = MainWindowFixture;

constexpr qint64 kSecond_ms = 1000;

// A program that ends at once costs at most two polls, which gives the bound of 2 × 500 ms plus 50
// ms slack. The trace shows style 0, the style the fixture leaves in ShellWindowStyle.
TEST_F(WaitForTest, ProgramThatEndsAtOnce) {
    declare(QStringLiteral("cleanmgr"), 0);
    const qint64 start = m_runtime.tickMs();
    main().WaitFor(QStringLiteral("cleanmgr /sagerun:11"));
    EXPECT_EQ(state().StepRan, 0);
    EXPECT_EQ(state().StepTimedOut, 0);
    EXPECT_LE(m_runtime.tickMs() - start, 2 * 500 + 50);
    EXPECT_EQ(trace(), QStringList{QStringLiteral("process \"cleanmgr /sagerun:11\" style 0")});
}

// The style number in the trace follows state().ShellWindowStyle.
TEST_F(WaitForTest, ProgramRunningThreeSecondsRan) {
    declare(QStringLiteral("defrag"), 3 * kSecond_ms);
    state().ShellWindowStyle = platform::StyleNormalFocus;
    main().WaitFor(QStringLiteral("defrag c:\\ -f -v"));
    EXPECT_EQ(state().StepRan, 1);
    EXPECT_EQ(state().StepTimedOut, 0);
    EXPECT_EQ(trace(), QStringList{QStringLiteral("process \"defrag c:\\ -f -v\" style 1")});
}

// The polls read the process at 0, 0.5, 1 and 1.5 s; it ran when all four found it running, so
// the wait ended on its fifth poll or later.
struct PollCase {
    const char* name;
    qint64 runs_ms;
    qint16 stepRan;
};

class WaitForPolls : public MainWindowFixture, public testing::WithParamInterface<PollCase> {};

// At 1400 ms the program has ended before the 1.5 s poll, so StepRan stays 0. At 1600 ms it is
// still running then, so StepRan is 1.
TEST_P(WaitForPolls, StepRanFromTheFifthPoll) {
    declare(QStringLiteral("defrag"), GetParam().runs_ms);
    main().WaitFor(QStringLiteral("defrag c:\\ -f -v"));
    EXPECT_EQ(state().StepRan, GetParam().stepRan);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitForPolls,
                         testing::Values(PollCase{"EndsOnTheFourthPoll", 1400, 0},
                                         PollCase{"EndsOnTheFifthPoll", 1600, 1}),
                         [](const testing::TestParamInfo<PollCase>& info) { return info.param.name; });

// The failed start is traced with "failed", and the wait returns after a single poll.
TEST_F(WaitForTest, MissingProgramReturnsAfterOnePoll) {
    const qint64 start = m_runtime.tickMs();
    main().WaitFor(QStringLiteral("nosuch.exe /x"));
    EXPECT_EQ(state().StepRan, 0);
    EXPECT_LE(m_runtime.tickMs() - start, 500 + 50);
    EXPECT_EQ(trace(), QStringList{QStringLiteral("process \"nosuch.exe /x\" style 0 failed")});
}

// WatchdogTicks at 0 and Timer17 at 1 s start the watchdog. The wait ends between 3610 and 3640 s
// later, the watchdog is stopped, a timeout entry is logged, and the program itself is never
// closed.
TEST_F(WaitForTest, WatchdogEndsTheWaitAndLeavesTheProgramRunning) {
    declare(QStringLiteral("defrag"), 2 * 3600 * kSecond_ms);
    state().StepTitle = QStringLiteral("Windows Defrag");
    state().WatchdogTicks = 0;
    main().Timer17.setInterval(1000);
    const qint64 start = m_runtime.tickMs();
    main().WaitFor(QStringLiteral("defrag c:\\ -f -v"));
    EXPECT_EQ(state().StepTimedOut, 1);
    EXPECT_EQ(main().Timer17.interval(), 0);
    // The limit in ticks; each tick that comes late behind a poll's sleep restarts its period.
    EXPECT_GE(m_runtime.tickMs() - start, 3610 * kSecond_ms);
    EXPECT_LT(m_runtime.tickMs() - start, 3640 * kSecond_ms);
    EXPECT_EQ(trace().last(), QStringLiteral("log 1 110 \"Lullmeter, Windows Defrag Timed out\""));
    // A timed-out flag left by one step is cleared by the next wait.
    declare(QStringLiteral("cleanmgr"), 0);
    main().WaitFor(QStringLiteral("cleanmgr /sagerun:11"));
    EXPECT_EQ(state().StepTimedOut, 0);
}

// Timer17 is not set here, so the wait has no limit. The five-hour program is waited out in full
// and counts as ran.
TEST_F(WaitForTest, UpdateProgramWithoutWatchdogIsWaitedForAsLongAsItRuns) {
    declare(QStringLiteral("C:\\Program Files\\Lullmeter\\sollary.exe"), 5 * 3600 * kSecond_ms);
    const qint64 start = m_runtime.tickMs();
    main().WaitFor(QStringLiteral("C:\\Program Files\\Lullmeter\\sollary.exe -tyvorne"));
    EXPECT_GE(m_runtime.tickMs() - start, 5 * 3600 * kSecond_ms);
    EXPECT_EQ(state().StepTimedOut, 0);
    EXPECT_EQ(state().StepRan, 1);
}

}  // namespace
