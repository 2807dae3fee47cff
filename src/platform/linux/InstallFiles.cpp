/*
 * Creates and updates installed files, folders and links with POSIX calls. On failure each
 * function returns false and, when why is given, sets a "path: reason" message. Mode, and root
 * ownership when running as root, are set through a descriptor opened without following a final
 * symlink. Files are written to a temporary beside their place and only then renamed or linked in,
 * so the final path never shows partial content.
 */
#include "platform/linux/InstallFiles.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace linuxbackend::installfiles {

namespace {

constexpr mode_t kParentMode = 0755;

// Always returns false, so callers can return it directly or end an || chain with it.
bool failed(QString* why, const QString& path, int error) {
    if (why) *why = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return false;
}

// Mode and owner through the open file, so that what is changed is what was opened.
bool settle(int fd, mode_t mode, const QString& path, QString* why) {
    if (::fchmod(fd, mode) != 0) return failed(why, path, errno);
    if (givesToRoot() && ::fchown(fd, 0, 0) != 0) return failed(why, path, errno);
    return true;
}

bool settlePath(const QByteArray& native, int flags, mode_t mode, const QString& path, QString* why) {
    // O_NOFOLLOW makes open fail on a symlink in the last component, so a link placed there cannot
    // redirect the mode change to another file.
    const int fd = ::open(native.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return failed(why, path, errno);
    const bool ok = settle(fd, mode, path, why);
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const QByteArray& content) {
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        // A write interrupted by a signal is retried. A result of zero or less ends the loop with
        // false, so it cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

bool givesToRoot() { return ::geteuid() == 0; }

bool writeFile(const QString& path, const QByteArray& content, mode_t mode, Existing existing, QString* why) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    // With Keep, an existing regular file keeps its content and only gets mode and owner; anything
    // else at the path fails with EEXIST.
    if (existing == Existing::Keep && ::lstat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return failed(why, path, EEXIST);
        return settlePath(native, O_RDONLY, mode, path, why);
    }
    // Written beside its place and moved there when complete; mkostemp makes it 0600, so nobody
    // reads it before its mode is set.
    QByteArray temporary = native + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return failed(why, path, errno);
    // failed runs only when writeAll returns false. Since it returns false too, ok carries the
    // outcome while why receives errno.
    bool ok = writeAll(fd, content) || failed(why, path, errno);
    ok = ok && settle(fd, mode, path, why);
    // Flushed before it takes the final name, so that name never points at data still unwritten.
    ok = ok && (::fsync(fd) == 0 || failed(why, path, errno));
    ::close(fd);
    if (ok) {
        if (existing == Existing::Replace) {
            ok = ::rename(temporary.constData(), native.constData()) == 0 || failed(why, path, errno);
        } else {
            // A database that appeared meanwhile is kept: link() never replaces.
            if (::link(temporary.constData(), native.constData()) != 0 && errno != EEXIST) ok = failed(why, path, errno);
        }
    }
    // With Keep the temporary only served as the link's source and is removed even on success.
    // With Replace, rename has already consumed it; on failure it is removed either way.
    if (!ok || existing == Existing::Keep) ::unlink(temporary.constData());
    return ok;
}

bool makeParents(const QString& path, QString* why) {
    const QString clean = QDir::cleanPath(path);
    QString sofar;
    // Builds the path from the root one component at a time, so "/a/b" tries "/a" and then "/a/b".
    // Folders that already exist keep their mode and owner.
    for (const QString& part : clean.split(u'/', Qt::SkipEmptyParts)) {
        sofar += u'/' + part;
        const QByteArray native = QFile::encodeName(sofar);
        if (::mkdir(native.constData(), kParentMode) == 0) {
            if (!settlePath(native, O_RDONLY | O_DIRECTORY, kParentMode, sofar, why)) return false;
        } else if (errno != EEXIST) {
            return failed(why, sofar, errno);
        }
    }
    return true;
}

bool makeFolder(const QString& path, mode_t mode, QString* why) {
    const QString clean = QDir::cleanPath(path);
    // section drops the last component, so "/opt/x/data" makes "/opt/x" first. The folder is
    // created 0700, so it is never wider open before settlePath gives it its mode.
    if (!makeParents(clean.section(u'/', 0, -2), why)) return false;
    const QByteArray native = QFile::encodeName(clean);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return failed(why, clean, errno);
    return settlePath(native, O_RDONLY | O_DIRECTORY, mode, clean, why);
}

bool setModeIfPresent(const QString& path, mode_t mode, QString* why) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    // A missing file counts as success; an existing one that is not a regular file fails with
    // EINVAL.
    if (::lstat(native.constData(), &st) != 0) return errno == ENOENT || failed(why, path, errno);
    if (!S_ISREG(st.st_mode)) return failed(why, path, EINVAL);
    return settlePath(native, O_RDONLY, mode, path, why);
}

bool makeSymlink(const QString& target, const QString& link, QString* why) {
    const QByteArray native = QFile::encodeName(link);
    struct stat st{};
    if (::lstat(native.constData(), &st) == 0) {
        // Only an existing symlink is replaced. Between unlink and symlink the link is briefly
        // absent.
        if (!S_ISLNK(st.st_mode)) return failed(why, link, EEXIST);
        if (::unlink(native.constData()) != 0) return failed(why, link, errno);
    }
    if (::symlink(QFile::encodeName(target).constData(), native.constData()) != 0) return failed(why, link, errno);
    // lchown changes the link itself, not the file it points to.
    if (givesToRoot() && ::lchown(native.constData(), 0, 0) != 0) return failed(why, link, errno);
    return true;
}

bool removeFile(const QString& path, QString* why) {
    // A file that is already gone counts as removed.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return true;
    return failed(why, path, errno);
}

}  // namespace linuxbackend::installfiles
