#include "maintenance/MaintStamp.h"

#include "common/DateText.h"
#include "core/FILEIO.h"
#include "core/SharedState.h"
#include "maintenance/MaintenanceLog.h"
#include "platform/Platform.h"
#include "runtime/Runtime.h"

#include <QFile>
#include <QSaveFile>

namespace maintenance {

namespace {
constexpr qint64 kRecentHours = 12;
constexpr qint64 kNoStamp = 24;

QDateTime startOfHour(const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), 0)); }
}  // namespace

QString maintStampPath() { return platform::get().files->programFolder() + QStringLiteral("\\bin\\maint.inf"); }

QString stampLine(const QDateTime& moment, QChar dateSeparator, QChar timeSeparator) {
    return QLatin1Char('"') + common::shortDateText(moment.date(), dateSeparator) + QLatin1Char(' ') +
           common::timeText(moment.time(), timeSeparator) + QStringLiteral("\"\r\n");
}

// "DD<d>MM<d>YYYY HH<t>MM<t>SS" in the stamp's first field.
QDateTime readStamp(QIODevice& file, QChar dateSeparator, QChar timeSeparator) {
    const QString format = QStringLiteral("dd") + dateSeparator + QStringLiteral("MM") + dateSeparator +
                           QStringLiteral("yyyy HH") + timeSeparator + QStringLiteral("mm") + timeSeparator +
                           QStringLiteral("ss");
    return QDateTime::fromString(core::firstDelimitedField(QString::fromUtf8(core::readFirstFieldBytes(file))), format);
}

qint64 hourBoundaries(const QDateTime& stamp, const QDateTime& now) {
    return startOfHour(stamp).secsTo(startOfHour(now)) / 3600;
}

void WriteMaintStamp() {
    auto* system = platform::get().system;
    const QString line = stampLine(rt::Now(), system->dateSeparator(), system->timeSeparator());
    // UTF-8, so that a separator outside ASCII (a Tibetan tsheg, a bidi mark) reads back; with
    // ASCII separators, as in nearly every locale, the line stays the usual 23 bytes.
    // Written whole or not at all: a failed write leaves the previous stamp.
    QSaveFile file(platform::get().files->hostPath(maintStampPath()));
    // The machine's stamp is one file that every instance of the program rewrites, whichever user
    // runs it, in a folder where none of them may make a file: there it is written in place.
    file.setDirectWriteFallback(true);
    if (file.open(QIODevice::WriteOnly)) file.write(line.toUtf8());
    if (!file.isOpen() || !file.commit())
        qCDebug(lcMaintenance, "maintenance time stamp not written: %s: %s", qUtf8Printable(file.fileName()),
                qUtf8Printable(file.errorString()));
}

QDateTime ReadMaintStamp() {
    QFile file(platform::get().files->hostPath(maintStampPath()));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcMaintenance, "no maintenance time stamp: %s: %s", qUtf8Printable(file.fileName()),
                qUtf8Printable(file.errorString()));
        return {};
    }
    // Read by the regional settings in force now.
    auto* system = platform::get().system;
    const QDateTime stamp = readStamp(file, system->dateSeparator(), system->timeSeparator());
    if (!stamp.isValid())
        qCDebug(lcMaintenance, "maintenance time stamp in %s unreadable", qUtf8Printable(file.fileName()));
    return stamp;
}

void CheckMaintRecent() {
    const QDateTime stamp = ReadMaintStamp();
    const qint64 hours = stamp.isValid() ? hourBoundaries(stamp, rt::Now()) : kNoStamp;
    core::state().MaintenanceRecent = hours < kRecentHours ? 1 : 0;
}

}  // namespace maintenance
