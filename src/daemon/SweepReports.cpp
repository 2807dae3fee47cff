/*
 * Moves root's raw sweep reports from drive C: into a folder of the service's own, then hands each
 * out once as an open descriptor. take() calls hold() first, so a report written since the last
 * hold is handed out too. Every file is checked to be a regular file of the service's effective
 * user that neither group nor others may write, and a file that fails stays where it is. hold()
 * renames a report when nothing of its name is held yet, and otherwise appends it to the held one.
 */
#include "daemon/SweepReports.h"

#include "daemon/DaemonLog.h"
#include "platform/DriveMap.h"
#include "platform/linux/SystemService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace lmdaemon {

namespace {

constexpr mode_t kHeldFolderMode = 0700;
constexpr size_t kCopyBlockBytes = 1 << 16;

// The service runs as root: what root's sweeps write is its own.
bool rootsAlone(const struct stat& entry) {
    // Group or other write permission disqualifies the file, so no other user can have written
    // into it.
    return S_ISREG(entry.st_mode) && entry.st_uid == ::geteuid() && (entry.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opens a file of root's alone at the path, not through a link; -1 otherwise.
int openRootsFile(const QByteArray& path, int flags) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps a FIFO at the path from
    // holding up the open; the fstat below then refuses anything that is not a regular file.
    const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !rootsAlone(opened)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool copyAll(int from, int to) {
    char block[kCopyBlockBytes];
    for (;;) {
        ssize_t got = ::read(from, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (const char* at = block; got > 0;) {
            const ssize_t put = ::write(to, at, size_t(got));
            if (put < 0 && errno == EINTR) continue;
            // A write that puts nothing ends the copy as a failure instead of looping on it.
            if (put <= 0) return false;
            at += put;
            got -= put;
        }
    }
}

}  // namespace

SweepReports::SweepReports(const QString& driveC, const QString& heldFolder) : m_driveC(driveC), m_held(heldFolder) {}

bool SweepReports::heldFolderReady() const {
    const QByteArray path = QFile::encodeName(m_held);
    if (::mkdir(path.constData(), kHeldFolderMode) != 0 && errno != EEXIST) {
        qCDebug(lcDaemon, "cannot make %s: %s", path.constData(), std::strerror(errno));
        return false;
    }
    struct stat entry {};
    // lstat, not stat, is used so that a link at the path is refused; chmod resets the mode of a
    // folder that already existed with another mode.
    if (::lstat(path.constData(), &entry) != 0 || !S_ISDIR(entry.st_mode) || entry.st_uid != ::geteuid() ||
        ::chmod(path.constData(), kHeldFolderMode) != 0) {
        qCWarning(lcDaemon, "%s is not the service's own folder", path.constData());
        return false;
    }
    return true;
}

void SweepReports::hold() const {
    if (!heldFolderReady()) return;
    for (const QString& name : linuxbackend::systemservice::kSweepReportNames) {
        const QString entry = platform::DriveMap::matchEntry(m_driveC, name);
        if (entry.isEmpty()) continue;
        const QByteArray raw = QFile::encodeName(m_driveC + u'/' + entry);
        const QByteArray held = QFile::encodeName(m_held + u'/' + name);
        struct stat info {};
        if (::lstat(raw.constData(), &info) != 0 || !rootsAlone(info)) {
            qCDebug(lcDaemon, "%s is not a report of root's sweeps", raw.constData());
            continue;
        }
        // Nothing of that name is held yet, so the report is moved as a whole.
        if (::lstat(held.constData(), &info) != 0 && errno == ENOENT) {
            if (::rename(raw.constData(), held.constData()) != 0)
                qCDebug(lcDaemon, "cannot hold %s: %s", raw.constData(), std::strerror(errno));
            continue;
        }
        // A report from an earlier night still waits: this one goes after it.
        const int from = openRootsFile(raw, O_RDONLY);
        const int to = openRootsFile(held, O_WRONLY | O_APPEND);
        const bool added = from >= 0 && to >= 0 && copyAll(from, to);
        if (from >= 0) ::close(from);
        if (to >= 0) ::close(to);
        // The raw report is removed only after all of it was appended; otherwise it stays, and the
        // next hold tries again.
        if (added)
            ::unlink(raw.constData());
        else
            qCDebug(lcDaemon, "cannot add %s to the held report", raw.constData());
    }
}

std::vector<SweepReports::Report> SweepReports::take() const {
    hold();
    std::vector<Report> reports;
    for (const QString& name : linuxbackend::systemservice::kSweepReportNames) {
        const QByteArray held = QFile::encodeName(m_held + u'/' + name);
        const int fd = openRootsFile(held, O_RDONLY);
        if (fd < 0) continue;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // Given out once: whoever takes it shows it.
        ::unlink(held.constData());
        reports.emplace_back(name, QDBusUnixFileDescriptor(fd));
        ::close(fd);
    }
    return reports;
}

}  // namespace lmdaemon
