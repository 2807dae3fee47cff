/*
 * Finds or makes the user's own drive C: under the user's state folder, and appends the reports
 * the service hands over as open descriptors onto the reports of the same name there. ownDriveC
 * yields the driveRoot that receiveSweepReports expects, and an empty root makes the latter do
 * nothing.
 */
#include "platform/linux/UserDrive.h"

#include "platform/DriveMap.h"
#include "platform/OwnFiles.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/RuntimeFolder.h"
#include "platform/linux/SystemService.h"

#include <QDir>
#include <QFile>

namespace linuxbackend {

namespace {
// Reports are copied one mebibyte at a time, so a large report is never held whole in memory.
constexpr qint64 kCopyBlockBytes = 1 << 20;

// An explicit folder wins; $XDG_STATE_HOME counts only when absolute; with no HOME either, the
// empty result makes ownDriveC give up.
QString stateHome(const QString& userStateFolder) {
    if (!userStateFolder.isEmpty()) return userStateFolder;
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(xdg)) return xdg;
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/state");
}

}  // namespace

QString ownDriveC(const QString& userStateFolder) {
    const QString base = stateHome(userStateFolder);
    if (base.isEmpty() || !QDir().mkpath(base)) {
        qCDebug(lcLinux, "no state folder for the user's drive C: %s", qUtf8Printable(base));
        return {};
    }
    const QString program = base + QStringLiteral("/lullmeter");
    const QString drive = program + u'/' + systemservice::kDriveCFolderName;
    return makeOwnFolder(program) && makeOwnFolder(drive) ? drive : QString();
}

void receiveSweepReports(const std::vector<std::pair<QString, QDBusUnixFileDescriptor>>& reports,
                         const QString& driveRoot) {
    if (driveRoot.isEmpty()) return;
    for (const auto& [name, descriptor] : reports) {
        // Only a scanner's report name is taken, matched without regard to case, so no other file
        // on the drive is written.
        if (!systemservice::kSweepReportNames.contains(name, Qt::CaseInsensitive)) continue;
        QFile from;
        // DontCloseHandle leaves the descriptor with the QDBusUnixFileDescriptor that holds it.
        if (!from.open(descriptor.fileDescriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) continue;
        // When DriveMap finds an entry already there for this name, its spelling is used, so the
        // report grows instead of a second one appearing.
        const QString existing = platform::DriveMap::matchEntry(driveRoot, name);
        const QString path = driveRoot + u'/' + (existing.isEmpty() ? name : existing);
        QFile to;
        QString why;
        if (!platform::openOwnFileToAppend(to, path, &why)) {
            qCDebug(lcLinux, "the machine's report %s cannot be kept: %s", qUtf8Printable(name), qUtf8Printable(why));
            continue;
        }
        QByteArray block(kCopyBlockBytes, Qt::Uninitialized);
        // A short write stops this report only: what was written stays, and the loop goes on with
        // the next report.
        for (qint64 read; (read = from.read(block.data(), block.size())) > 0;) {
            if (to.write(block.constData(), read) != read) {
                qCDebug(lcLinux, "the machine's report %s is kept in part: %s", qUtf8Printable(name),
                        qUtf8Printable(to.errorString()));
                break;
            }
        }
    }
}

}  // namespace linuxbackend
