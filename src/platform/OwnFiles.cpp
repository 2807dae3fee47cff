/*
 * Checks a host program path before it is run, and opens, appends to or replaces files while
 * refusing links at the name, foreign owners and entries writable by others. whyNotRunnable walks
 * the absolute path from "/" one entry at a time, expands each symbolic link in place and applies
 * whyNotOnTheWay to every entry. The open functions use O_NOFOLLOW and O_NONBLOCK, check the
 * opened descriptor with fstat, then hand it to QFile. FileReplacement is used as open, then
 * write, then commit: it fills a temporary file beside the target and renames it over the target,
 * and any failure or the destructor unlinks the temporary.
 */
#include "platform/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>

namespace platform {

namespace {

// As the kernel's own limit on links in one path.
constexpr int kMostLinks = 40;
// The group and other write bits.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// Accepts only root or the effective user as owner.
bool trustedOwner(uid_t owner) { return owner == 0 || owner == ::geteuid(); }

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString pathText(const QByteArray& path) { return QFile::decodeName(path); }

// Why an entry met on the way to a program may not stand there; empty when it may.
QString whyNotOnTheWay(const QByteArray& path, const struct stat& entry, bool last) {
    if (!trustedOwner(entry.st_uid))
        return QStringLiteral("%1 belongs to user %2").arg(pathText(path)).arg(entry.st_uid);
    // The link's folder is checked already; where it leads is checked next.
    if (S_ISLNK(entry.st_mode)) return {};
    const bool othersWrite = (entry.st_mode & kOthersWrite) != 0;
    if (S_ISDIR(entry.st_mode)) {
        // A root-owned sticky folder writable by all is accepted, since the sticky bit keeps
        // others from removing or renaming entries they do not own.
        const bool rootsSticky = entry.st_uid == 0 && (entry.st_mode & S_ISVTX) != 0;
        if (othersWrite && !rootsSticky)
            return QStringLiteral("the folder %1 can be written by others").arg(pathText(path));
        return {};
    }
    // last is true only for the final entry of the path as expanded so far. Anything that is
    // neither a folder nor a link is refused before the end, and at the end it must be a regular
    // file.
    if (!last || !S_ISREG(entry.st_mode)) return QStringLiteral("%1 is no program file").arg(pathText(path));
    if (othersWrite) return QStringLiteral("%1 can be written by others").arg(pathText(path));
    return {};
}

std::deque<QByteArray> componentsOf(const QByteArray& path) {
    std::deque<QByteArray> components;
    for (const QByteArray& part : path.split('/'))
        if (!part.isEmpty()) components.push_back(part);
    return components;
}

// Avoids "//usr" when the folder is the root.
QByteArray below(const QByteArray& folder, const QByteArray& name) {
    return folder == "/" ? '/' + name : folder + '/' + name;
}

// Both "/usr" and "/" give "/", so ".." never climbs above the root.
QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

}  // namespace

QString whyNotRunnable(const QString& hostPath) {
    if (hostPath.isEmpty()) return QStringLiteral("no program");
    // A relative path is taken against the current directory.
    const QByteArray path = QFile::encodeName(QDir::isAbsolutePath(hostPath) ? hostPath : QDir::current().absoluteFilePath(hostPath));
    struct stat entry {};
    if (::lstat("/", &entry) != 0) return errorText(errno);
    QString why = whyNotOnTheWay("/", entry, false);
    if (!why.isEmpty()) return why;
    // Walked one entry at a time from the root, each link followed where it stands, so that every
    // folder the program is reached through is seen, not only those of where it ends up.
    std::deque<QByteArray> rest = componentsOf(path);
    // reached stays link-free because a link's target is pushed back onto rest instead of being
    // appended.
    QByteArray reached = "/";  // no link in it
    int links = 0;
    while (!rest.empty()) {
        const QByteArray name = rest.front();
        rest.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            // ".." applies to the link-free reached, so after a link it climbs from where the link
            // led.
            reached = parentOf(reached);
            continue;
        }
        const QByteArray next = below(reached, name);
        if (::lstat(next.constData(), &entry) != 0) return pathText(next) + QStringLiteral(": ") + errorText(errno);
        why = whyNotOnTheWay(next, entry, rest.empty());
        if (!why.isEmpty()) return why;
        if (!S_ISLNK(entry.st_mode)) {
            reached = next;
            continue;
        }
        // The 41st link followed is refused.
        if (++links > kMostLinks) return pathText(path) + QStringLiteral(": too many links");
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(next.constData(), target.data(), size_t(target.size()));
        // A length equal to the buffer may be truncated, so it is refused as well.
        if (length < 0 || length >= target.size()) return pathText(next) + QStringLiteral(": unreadable link");
        target.truncate(length);
        // A relative target resolves against the link's folder, which is still reached. /usr/bin/x
        // pointing to ../lib/x becomes /usr/lib/x.
        if (target.startsWith('/')) reached = "/";
        std::deque<QByteArray> leads = componentsOf(target);
        rest.insert(rest.begin(), leads.begin(), leads.end());
    }
    // Catches paths that end at a folder, such as "/usr/bin", because whyNotOnTheWay accepts
    // folders even when last is true.
    if (::lstat(reached.constData(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return pathText(path) + QStringLiteral(" is no program file");
    return {};
}

namespace {

// Opened without following a link at the name and without waiting on a pipe planted there; the
// file is then what fstat describes, whatever replaces its name meanwhile.
int openNoFollow(const QString& hostPath, int flags, mode_t mode, struct stat& opened, QString* why) {
    // O_NONBLOCK keeps a FIFO at the name from blocking the open. O_NOFOLLOW makes a link at the
    // final name fail with ELOOP.
    const int fd = ::open(QFile::encodeName(hostPath).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        if (why) *why = errno == ELOOP ? QStringLiteral("a link stands at its name") : errorText(errno);
        return -1;
    }
    if (::fstat(fd, &opened) != 0) {
        if (why) *why = errorText(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool adopt(QFile& file, int fd, QIODevice::OpenMode mode, QString* why) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return true;
    if (why) *why = file.errorString();
    ::close(fd);
    return false;
}

bool refuse(int fd, QString* why, const QString& reason) {
    ::close(fd);
    if (why) *why = reason;
    return false;
}

}  // namespace

bool openOwnFile(QFile& file, const QString& hostPath, QString* why) {
    // Any earlier open file is closed first.
    file.close();
    struct stat opened {};
    const int fd = openNoFollow(hostPath, O_RDONLY, 0, opened, why);
    if (fd < 0) return false;
    if (!S_ISREG(opened.st_mode)) return refuse(fd, why, QStringLiteral("not a regular file"));
    if (!trustedOwner(opened.st_uid)) return refuse(fd, why, QStringLiteral("the file belongs to user %1").arg(opened.st_uid));
    return adopt(file, fd, QIODevice::ReadOnly, why);
}

// lstat makes a link give -1, as do a missing file, a non-regular file or a foreign owner.
qint64 ownFileSize(const QString& hostPath) {
    struct stat entry {};
    if (::lstat(QFile::encodeName(hostPath).constData(), &entry) != 0) return -1;
    if (!S_ISREG(entry.st_mode) || !trustedOwner(entry.st_uid)) return -1;
    return entry.st_size;
}

bool openOwnFileToAppend(QFile& file, const QString& hostPath, QString* why) {
    file.close();
    struct stat opened {};
    // A new file is made 0600, and an existing one keeps its mode. Unlike reading, the owner must
    // be the effective user, not root.
    const int fd = openNoFollow(hostPath, O_WRONLY | O_APPEND | O_CREAT, S_IRUSR | S_IWUSR, opened, why);
    if (fd < 0) return false;
    if (!S_ISREG(opened.st_mode)) return refuse(fd, why, QStringLiteral("not a regular file"));
    if (opened.st_uid != ::geteuid()) return refuse(fd, why, QStringLiteral("the file belongs to user %1").arg(opened.st_uid));
    return adopt(file, fd, QIODevice::WriteOnly | QIODevice::Append, why);
}

FileReplacement::FileReplacement(const QString& hostPath, unsigned mode) : m_target(hostPath), m_mode(mode) {}

// An uncommitted temporary is unlinked.
FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::fail(int error) {
    m_error = errorText(error);
    discard();
    return false;
}

// Can run any number of times: both members are reset afterwards.
void FileReplacement::discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
    m_temporary.clear();
}

bool FileReplacement::open() {
    discard();
    m_error.clear();
    // Beside the target, so that the rename stays on its file system; made new (O_EXCL), so that
    // nothing planted is written through.
    m_temporary = QFile::encodeName(m_target) + ".XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_temporary.clear();
        return fail(errno);
    }
    // fchmod sets the requested mode exactly, replacing mkostemp's 0600.
    if (::fchmod(m_fd, mode_t(m_mode)) != 0) return fail(errno);
    return true;
}

bool FileReplacement::write(const char* data, qint64 size) {
    if (m_fd < 0) return false;
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        // EINTR is retried, and a zero-byte write is reported as ENOSPC.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fail(written < 0 ? errno : ENOSPC);
        data += written;
        size -= written;
    }
    return true;
}

bool FileReplacement::commit() {
    if (m_fd < 0) return false;
    // fsync runs first so the content is on disk before the name points to it.
    if (::fsync(m_fd) != 0) return fail(errno);
    const int fd = m_fd;
    // m_fd is cleared before close so a failing close does not make discard close the descriptor
    // again.
    m_fd = -1;
    if (::close(fd) != 0) return fail(errno);
    // rename() replaces whatever has the name, a link included, and follows nothing.
    if (::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0) return fail(errno);
    // Cleared so a later discard does not unlink whatever next takes the temporary name.
    m_temporary.clear();
    return true;
}

}  // namespace platform
