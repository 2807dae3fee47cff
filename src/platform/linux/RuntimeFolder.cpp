/*
 * Makes and checks the program's private folder under the user's runtime folder, and writes the
 * logged-on user file into it. programRuntimeFolder resolves the runtime folder through
 * userRuntimeFolder and accepts the result only if makeOwnFolder passes. writeLoggedUserFile
 * builds on it, so the file is written only into a folder that passed those checks.
 */
#include "platform/linux/RuntimeFolder.h"

#include "platform/linux/LinuxLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace linuxbackend {

namespace {
const QString kProgramFolderName = QStringLiteral("lullmeter");
const QString kUserFileName = QStringLiteral("user");
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;

// The first field ends at a comma unless quoted; a name that holds one is quoted whole.
QByteArray userLine(const QString& userName) {
    // Example: "Doe, J" becomes "\"Doe, J\"" followed by a line break; "jdoe" stays as it is.
    const bool quote = userName.contains(u',') || userName.startsWith(u' ');
    return (quote ? u'"' + userName + u'"' : userName).toLocal8Bit() + '\n';
}
}  // namespace

QString userRuntimeFolder(const QString& runtimeFolder) {
    return runtimeFolder.isEmpty() ? qEnvironmentVariable("XDG_RUNTIME_DIR") : runtimeFolder;
}

bool makeOwnFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    // An existing path is accepted here; the checks below decide whether it can be used.
    if (::mkdir(path.constData(), kPrivateFolderMode) != 0 && errno != EEXIST) {
        qCDebug(lcLinux, "cannot make the folder %s: %s", path.constData(), std::strerror(errno));
        return false;
    }
    struct stat info = {};
    // lstat does not follow links, so a link to a folder fails S_ISDIR. chmod sets 0700 because
    // mkdir's mode was cut by the umask, and an existing folder may have any mode.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        ::chmod(path.constData(), kPrivateFolderMode) != 0) {
        qCDebug(lcLinux, "the folder %s is not this user's own folder", path.constData());
        return false;
    }
    return true;
}

QString programRuntimeFolder(const QString& runtimeFolder) {
    const QString runtime = userRuntimeFolder(runtimeFolder);
    if (runtime.isEmpty()) return {};
    const QString folder = runtime + u'/' + kProgramFolderName;
    return makeOwnFolder(folder) ? folder : QString();
}

QString writeLoggedUserFile(const QString& runtimeFolder, const QString& userName) {
    const QString folder = programRuntimeFolder(runtimeFolder);
    if (folder.isEmpty()) return {};
    const QString file = folder + u'/' + kUserFileName;
    const QByteArray path = QFile::encodeName(file);
    // With O_NOFOLLOW, a link in the file's place fails to open; O_TRUNC removes what a previous,
    // longer name left behind.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
    const QByteArray line = userLine(userName);
    // fchmod sets 0600 whatever the umask or an existing file's mode; a short write counts as a
    // failure.
    const bool written = fd >= 0 && ::fchmod(fd, kPrivateFileMode) == 0 &&
                         ::write(fd, line.constData(), size_t(line.size())) == line.size();
    if (!written)
        qCDebug(lcLinux, "cannot write the logged-on user file %s: %s", path.constData(), std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return file;
}

}  // namespace linuxbackend
