#pragma once
// The maintenance time stamp "<program folder>\bin\maint.inf": one quoted date and time of the last
// completed maintenance, written with the regional separators in force, in UTF-8. Where the machine's
// privileged service keeps the settings, the stamp is the machine's and the service writes it, with
// its own clock; every instance reads it.

#include <QDateTime>
#include <QString>

class QIODevice;

namespace maintenance {

QString maintStampPath();

void WriteMaintStamp();
// The stamp's date and time, read by the regional separators in force; invalid when the file is
// missing or its first field is not a date and time.
QDateTime ReadMaintStamp();
// Sets MaintenanceRecent: 1 when fewer than 12 hour boundaries lie between the stamp and now (a
// stamp in the future counts as recent); a missing or unreadable stamp counts as none.
void CheckMaintRecent();

// The moment an open stamp file holds, read with the given separators; invalid when its first field
// is not a date and time.
QDateTime readStamp(QIODevice& file, QChar dateSeparator, QChar timeSeparator);

// Hour boundaries from `stamp` to `now`: both cut to the start of their hour, difference in hours.
qint64 hourBoundaries(const QDateTime& stamp, const QDateTime& now);

}  // namespace maintenance
