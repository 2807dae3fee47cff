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
// The maintenance time stamp's text for a moment: the date and time with the given separators as one
// quoted field, then CR LF. Every writer of the stamp writes this.
QString maintStampLine(const QDateTime& moment, QChar dateSeparator, QChar timeSeparator);

}  // namespace common
