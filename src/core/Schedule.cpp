/*
 * Decides whether the clock lies inside the weekly schedule's energy-saving period and whether the
 * security code that applies counts as 1, and builds the notice bar's countdown text. insidePeriod
 * and securityCountsAsOne share weekendRule: with weekendOff = 1, a Saturday or Sunday is inside
 * the period whatever the times, and both weekend codes are read.
 */
#include "core/Schedule.h"

#include "runtime/Runtime.h"

#include <QStringView>
#include <iterator>

namespace core {

namespace {
// True only on a Saturday or Sunday with weekendOff exactly 1; any other value leaves weekends to
// the times.
bool weekendRule(const QDateTime& now, qint16 weekendOff) {
    const store::Weekday day = store::weekdayOf(now.date());
    return weekendOff == 1 && (day == store::Saturday || day == store::Sunday);
}
}  // namespace

bool codeIsOne(const QString& code) {
    bool ok = false;
    const double value = code.trimmed().toDouble(&ok);
    // A text that is not a number raises the type mismatch rather than counting as not one; blanks
    // around it are ignored.
    if (!ok) throw rt::Error{rt::kErrorTypeMismatch, QStringLiteral("Type mismatch")};
    return value == 1.0;
}

bool insidePeriod(const QDateTime& now, const store::WeeklySchedule& week, qint16 weekendOff) {
    if (weekendRule(now, weekendOff)) return true;
    // "hh:mm", compared as text with the schedule's times. The check runs every second; formatting,
    // by a pattern or printf's, costs more than the whole check.
    const QTime clock = now.time();
    const auto digit = [](int n) { return QChar(u'0' + n); };
    const QChar text[] = {digit(clock.hour() / 10), digit(clock.hour() % 10), u':', digit(clock.minute() / 10),
                          digit(clock.minute() % 10)};
    const QStringView time(text, std::size(text));
    const store::Weekday today = store::weekdayOf(now.date());
    // The period wraps midnight: at 07:30, with today's Start "22:00" and yesterday's Finish
    // "08:00", "07:30" < "08:00" holds, so the clock is inside.
    return time >= week.start(today) || time < week.finish(store::dayBefore(today));
}

bool securityCountsAsOne(const QDateTime& now, const store::WeeklySchedule& week, qint16 weekendOff) {
    if (weekendRule(now, weekendOff)) {
        // Saturday's code is read before the short-circuit, so a Saturday code that is not a
        // number throws even when Sunday's is 1.
        const bool saturday = codeIsOne(week.security(store::Saturday));
        return codeIsOne(week.security(store::Sunday)) || saturday;
    }
    return codeIsOne(week.security(store::weekdayOf(now.date())));
}

}  // namespace core

namespace core {

namespace {
constexpr int kMinutesBase = 9;
constexpr int kSecondsBase = 60;
constexpr int kOneDigitFrom = 50;
}  // namespace

QString countdownText(int clockMinutes, int clockSeconds) {
    // Above 50 seconds, 60 - seconds has one digit, and ":0" pads it: minutes 0 and seconds 51
    // give "9" ":0" "9", that is "9:09".
    const QString separator = clockSeconds > kOneDigitFrom ? QStringLiteral(":0") : QStringLiteral(":");
    return QString::number(kMinutesBase - clockMinutes) + separator + QString::number(kSecondsBase - clockSeconds);
}

}  // namespace core
