/*
 * Formats dates as day, month, year and times as hour, minute, second, each zero-padded, using
 * either the platform's regional separators or ones given by the caller; the current-moment text
 * reads the runtime's clock.
 */
#include "common/DateText.h"

#include "platform/Platform.h"
#include "runtime/Runtime.h"

namespace common {

namespace {
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

QString shortDateText(const QDate& date) { return shortDateText(date, platform::get().system->dateSeparator()); }

QString timeText(const QTime& time) { return timeText(time, platform::get().system->timeSeparator()); }

QString shortDateText(const QDate& date, QChar sep) {
    // The year is padded to four digits, so year 987 becomes 0987.
    return twoDigits(date.day()) + sep + twoDigits(date.month()) + sep +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString timeText(const QTime& time, QChar sep) {
    return twoDigits(time.hour()) + sep + twoDigits(time.minute()) + sep + twoDigits(time.second());
}

QString nowDateTimeText() {
    const QDateTime now = rt::Now();
    return shortDateText(now.date()) + QLatin1Char(' ') + timeText(now.time());
}

// Takes its separators as arguments rather than from the platform, quotes the date and time, and
// ends with CR LF.
QString maintStampLine(const QDateTime& moment, QChar dateSeparator, QChar timeSeparator) {
    return QLatin1Char('"') + shortDateText(moment.date(), dateSeparator) + QLatin1Char(' ') +
           timeText(moment.time(), timeSeparator) + QStringLiteral("\"\r\n");
}

}  // namespace common
