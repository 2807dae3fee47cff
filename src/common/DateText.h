#pragma once
// Dates and times as the event-log texts write them: the short date DD/MM/YYYY and the time
// HH:MM:SS with the regional separators in force.

#include <QDateTime>
#include <QString>

namespace common {

QString shortDateText(const QDate& date);
QString timeText(const QTime& time);
// The same with the given separators.
QString shortDateText(const QDate& date, QChar separator);
QString timeText(const QTime& time, QChar separator);
// "DD/MM/YYYY HH:MM:SS" of the current moment.
QString nowDateTimeText();

}  // namespace common
