#include "common/DateText.h"

#include "platform/Platform.h"
#include "runtime/Runtime.h"

namespace common {

namespace {
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

QString shortDateText(const QDate& date) {
    const QChar sep = platform::get().system->dateSeparator();
    return twoDigits(date.day()) + sep + twoDigits(date.month()) + sep +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString timeText(const QTime& time) {
    const QChar sep = platform::get().system->timeSeparator();
    return twoDigits(time.hour()) + sep + twoDigits(time.minute()) + sep + twoDigits(time.second());
}

QString nowDateTimeText() {
    const QDateTime now = rt::Now();
    return shortDateText(now.date()) + QLatin1Char(' ') + timeText(now.time());
}

}  // namespace common
