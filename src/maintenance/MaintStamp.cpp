#include "maintenance/MaintStamp.h"

#include "common/DateText.h"
#include "core/FILEIO.h"
#include "core/SharedState.h"
#include "maintenance/MaintenanceLog.h"
#include "platform/OwnFiles.h"
#include "platform/Platform.h"
#include "runtime/Runtime.h"

#include <QFile>

namespace maintenance {

namespace {
constexpr qint64 kRecentHours = 12;
constexpr qint64 kNoStamp = 24;
constexpr unsigned kStampFileMode = 0644;

QDateTime startOfHour(const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), 0)); }
}  // namespace

QString maintStampPath() { return platform::get().files->programFolder() + QStringLiteral("\\bin\\maint.inf"); }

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
    if (platform::SettingsService* machine = platform::get().settings) {
        // The machine's stamp: its service writes it, at its own time.
        if (!machine->stampMaintenance()) qCDebug(lcMaintenance, "the service did not stamp the maintenance");
        return;
    }
    auto* system = platform::get().system;
    const QString line = common::maintStampLine(rt::Now(), system->dateSeparator(), system->timeSeparator());
    // UTF-8, so that a separator outside ASCII (a Tibetan tsheg, a bidi mark) reads back; with
    // ASCII separators, as in nearly every locale, the line stays the usual 23 bytes.
    // Written whole or not at all: a failed write leaves the previous stamp.
    platform::FileReplacement file(platform::get().files->hostPath(maintStampPath()), kStampFileMode);
    if (!file.open() || !file.write(line.toUtf8()) || !file.commit())
        qCDebug(lcMaintenance, "maintenance time stamp not written: %s: %s", qUtf8Printable(file.fileName()),
                qUtf8Printable(file.errorString()));
}

QDateTime ReadMaintStamp() {
    const QString path = platform::get().files->hostPath(maintStampPath());
    QFile file;
    QString why;
    // A stamp that another user could have put there proves nothing.
    if (!platform::openOwnFile(file, path, &why)) {
        qCDebug(lcMaintenance, "no maintenance time stamp: %s: %s", qUtf8Printable(path), qUtf8Printable(why));
        return {};
    }
    // Read by the regional settings in force now.
    auto* system = platform::get().system;
    const QDateTime stamp = readStamp(file, system->dateSeparator(), system->timeSeparator());
    if (!stamp.isValid()) qCDebug(lcMaintenance, "maintenance time stamp in %s unreadable", qUtf8Printable(path));
    return stamp;
}

void CheckMaintRecent() {
    const QDateTime stamp = ReadMaintStamp();
    const qint64 hours = stamp.isValid() ? hourBoundaries(stamp, rt::Now()) : kNoStamp;
    core::state().MaintenanceRecent = hours < kRecentHours ? 1 : 0;
}

}  // namespace maintenance
