/*
 * Tests the schedule rules on a WeeklySchedule filled the same way for every day. insidePeriod
 * decides whether a moment falls in the night period, securityCountsAsOne reads the code that
 * applies to that moment, codeIsOne parses a code, and countdownText formats the countdown. The
 * third argument to the first two is the weekend flag, which joins Friday evening to Monday
 * morning.
 */
#include "core/Schedule.h"

#include "runtime/Runtime.h"

#include <gtest/gtest.h>

namespace {

using Week = store::WeeklySchedule;

// Replaces all seven days with the same start, finish and security texts.
void fill(Week& week, const QString& start, const QString& finish, const QString& security) {
    week = Week::everyDay({start, finish, security});
}

// Parses "yyyy-MM-dd HH:mm"; text in any other form gives an invalid QDateTime.
QDateTime at(const char* text) {
    return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// 2026-12-14 is a Monday.
struct PeriodCase {
    const char* when;
    qint16 weekendOff;
    bool inside;
};

// Start 19:00 and finish 05:00 wrap past midnight: 19:00 is inside and 05:00 is not. Saturday noon
// is outside without the weekend rule and inside with it.
TEST(PeriodTest, NineteenToFiveEveryDay) {
    Week week;
    fill(week, QStringLiteral("19:00"), QStringLiteral("05:00"), QStringLiteral("2"));
    const PeriodCase cases[] = {
        {"2026-12-14 18:59", 0, false},
        {"2026-12-14 19:00", 0, true},
        {"2026-12-15 00:00", 0, true},
        {"2026-12-15 04:59", 0, true},
        {"2026-12-15 05:00", 0, false},
        {"2026-12-20 23:59", 0, true},
        {"2026-12-21 00:00", 0, true},
        {"2026-12-21 05:00", 0, false},
        {"2026-12-19 12:00", 0, false},
        // The weekend rule: Friday evening to Monday morning without a break.
        {"2026-12-18 19:00", 1, true},
        {"2026-12-19 12:00", 1, true},
        {"2026-12-20 12:00", 1, true},
        {"2026-12-21 04:59", 1, true},
        {"2026-12-21 05:00", 1, false},
        {"2026-12-18 12:00", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        EXPECT_EQ(core::insidePeriod(at(c.when), week, c.weekendOff), c.inside);
    }
}

// An empty start makes all of Tuesday inside. An empty finish on Wednesday leaves Thursday 03:00
// outside, yet Thursday from 19:00 is inside again.
TEST(PeriodTest, TextsAreComparedAsTheyAreStored) {
    Week week;
    fill(week, QStringLiteral("19:00"), QStringLiteral("05:00"), QStringLiteral("2"));
    week.start(store::Tuesday) = QString();     // all of Tuesday is inside
    week.finish(store::Wednesday) = QString();  // Thursday morning gets no hours
    EXPECT_TRUE(core::insidePeriod(at("2026-12-15 12:00"), week, 0));
    EXPECT_FALSE(core::insidePeriod(at("2026-12-17 03:00"), week, 0));
    EXPECT_TRUE(core::insidePeriod(at("2026-12-17 19:00"), week, 0));
}

// At Tuesday 03:00, Tuesday's "1" decides, even though the period began on Monday evening. Monday
// 23:00 reads Monday's "2".
TEST(SecurityCode, TodaysCodeAppliesAlsoInYesterdaysMorning) {
    Week week;
    fill(week, QStringLiteral("19:00"), QStringLiteral("05:00"), QStringLiteral("2"));
    week.security(store::Tuesday) = QStringLiteral("1");
    EXPECT_TRUE(core::securityCountsAsOne(at("2026-12-15 03:00"), week, 0));
    EXPECT_FALSE(core::securityCountsAsOne(at("2026-12-14 23:00"), week, 0));
}

// With the weekend rule, Saturday noon counts as one because Sunday's code is "1". Without the
// rule, Saturday's own "2" applies.
TEST(SecurityCode, WeekendRuleTakesSaturdayOrSunday) {
    Week week;
    fill(week, QStringLiteral("19:00"), QStringLiteral("05:00"), QStringLiteral("2"));
    week.security(store::Sunday) = QStringLiteral("1");
    EXPECT_TRUE(core::securityCountsAsOne(at("2026-12-19 12:00"), week, 1));
    EXPECT_FALSE(core::securityCountsAsOne(at("2026-12-19 12:00"), week, 0));
}

// Spaces around the number are ignored. Text that is not a number, the empty string included,
// throws rt::Error instead of counting as not one.
TEST(SecurityCode, ACodeThatIsNotANumberIsAnError) {
    EXPECT_TRUE(core::codeIsOne(QStringLiteral(" 1 ")));
    EXPECT_FALSE(core::codeIsOne(QStringLiteral("2")));
    EXPECT_THROW(core::codeIsOne(QStringLiteral("x")), rt::Error);
    EXPECT_THROW(core::codeIsOne(QString()), rt::Error);
}

TEST(CountdownText, ClockOfTheTicks) {
    // (tick, minutes, seconds) as the countdown advances them: seconds 1..60, then minutes + 1.
    const struct {
        int tick;
        const char* text;
    } cases[] = {{1, "9:59"}, {50, "9:10"}, {51, "9:09"}, {60, "9:00"}, {61, "8:59"}, {570, "0:30"}, {600, "0:00"}};
    for (const auto& c : cases) {
        // Tick 51 gives minutes 50/60 = 0 and seconds 50%60+1 = 51, shown as 9:09. Tick 60 gives
        // (0, 60), shown as 9:00, and tick 61 gives (1, 1), shown as 8:59.
        const int minutes = (c.tick - 1) / 60;
        const int seconds = (c.tick - 1) % 60 + 1;
        EXPECT_EQ(core::countdownText(minutes, seconds), QLatin1String(c.text)) << "tick " << c.tick;
    }
}

}  // namespace
