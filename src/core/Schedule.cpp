#include "core/Schedule.h"

#include "runtime/Runtime.h"

namespace core {

namespace {
constexpr int kSaturday = 5;
constexpr int kSunday = 6;
constexpr int kTypeMismatch = 13;

const QString& start(const QString (&week)[kScheduleTexts], int day) { return week[3 * day]; }
const QString& finish(const QString (&week)[kScheduleTexts], int day) { return week[3 * day + 1]; }
const QString& security(const QString (&week)[kScheduleTexts], int day) { return week[3 * day + 2]; }

bool weekendRule(const QDateTime& now, qint16 weekendOff) {
    const int day = dayIndex(now.date());
    return weekendOff == 1 && (day == kSaturday || day == kSunday);
}
}  // namespace

int dayIndex(const QDate& date) { return date.dayOfWeek() - 1; }

bool codeIsOne(const QString& code) {
    bool ok = false;
    const double value = code.trimmed().toDouble(&ok);
    if (!ok) throw rt::Error{kTypeMismatch, QStringLiteral("Type mismatch")};
    return value == 1.0;
}

bool insidePeriod(const QDateTime& now, const QString (&week)[kScheduleTexts], qint16 weekendOff) {
    if (weekendRule(now, weekendOff)) return true;
    const QString time = now.time().toString(QStringLiteral("HH:mm"));
    const int today = dayIndex(now.date());
    const int yesterday = (today + 6) % 7;
    return time >= start(week, today) || time < finish(week, yesterday);
}

bool securityCountsAsOne(const QDateTime& now, const QString (&week)[kScheduleTexts], qint16 weekendOff) {
    if (weekendRule(now, weekendOff)) {
        const bool saturday = codeIsOne(security(week, kSaturday));
        return codeIsOne(security(week, kSunday)) || saturday;
    }
    return codeIsOne(security(week, dayIndex(now.date())));
}

}  // namespace core

namespace core {

namespace {
constexpr int kMinutesBase = 9;
constexpr int kSecondsBase = 60;
constexpr int kOneDigitFrom = 50;
}  // namespace

QString countdownText(int clockMinutes, int clockSeconds) {
    const QString separator = clockSeconds > kOneDigitFrom ? QStringLiteral(":0") : QStringLiteral(":");
    return QString::number(kMinutesBase - clockMinutes) + separator + QString::number(kSecondsBase - clockSeconds);
}

}  // namespace core
