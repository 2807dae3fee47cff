/*
 * Keeps the maintenance stamp file under root's control. discardUntrusted removes any entry that
 * is not a regular file owned by the effective user with no group or other write bit. write
 * replaces the file with the current local time in common::maintStampLine's layout.
 */
#include "daemon/MachineStamp.h"

#include "common/DateText.h"
#include "daemon/DaemonLog.h"
#include "platform/linux/InstallFiles.h"
#include "platform/linux/LinuxSystem.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QFile>
#include <cerrno>

namespace lmdaemon {

namespace {
// Owner writes, everyone reads.
constexpr mode_t kStampMode = 0644;
}

MachineStamp::MachineStamp(const QString& file) : m_file(file) {}

void MachineStamp::discardUntrusted() const {
    const QByteArray path = QFile::encodeName(m_file);
    struct stat entry {};
    // lstat judges a symbolic link itself, so a link fails S_ISREG and is removed; a missing entry
    // returns quietly.
    if (::lstat(path.constData(), &entry) != 0) return;
    const bool rootsAlone = S_ISREG(entry.st_mode) && entry.st_uid == ::geteuid() && (entry.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (rootsAlone) return;
    if (::unlink(path.constData()) == 0)
        qCDebug(lcDaemon, "the maintenance time stamp %s was not root's alone; it is removed", path.constData());
    else
        qCWarning(lcDaemon, "the maintenance time stamp %s is not root's alone and cannot be removed", path.constData());
}

bool MachineStamp::write(QString* why) const {
    const QString line = common::maintStampLine(QDateTime::currentDateTime(), linuxbackend::LinuxSystem::systemDateSeparator(),
                                                linuxbackend::LinuxSystem::systemTimeSeparator());
    // Existing::Replace overwrites the stamp rather than failing when one is there.
    return linuxbackend::installfiles::writeFile(m_file, line.toUtf8(), kStampMode,
                                                 linuxbackend::installfiles::Existing::Replace, why);
}

}  // namespace lmdaemon
