#include "platform/linux/InstanceLock.h"

#include "platform/linux/LinuxLog.h"
#include "platform/linux/LoginSessions.h"
#include "platform/linux/RuntimeFolder.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace linuxbackend {

namespace {
constexpr mode_t kLockFileMode = 0600;

// A display name ("localhost:10.0") as part of a file name.
QString fileNamePart(QString text) {
    for (QChar& c : text)
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-') c = u'_';
    return text;
}
}  // namespace

// A POSIX record lock rather than flock: the kernel names the holder (F_GETLK), so the second
// instance can say which process runs, with no window between locking and writing a pid. The
// descriptor is closed on exec, so the programs this one starts never keep the lock.
InstanceLock::InstanceLock(const QString& runtimeFolder, const QString& key) {
    const QString folder = programRuntimeFolder(runtimeFolder);
    if (folder.isEmpty()) {
        qCDebug(lcLinux, "no runtime folder: a second instance of the program cannot be told from the first");
        return;
    }
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/instance-") + fileNamePart(key));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockFileMode);
    if (m_fd < 0) {
        qCDebug(lcLinux, "cannot open the instance lock %s: %s", path.constData(), std::strerror(errno));
        return;
    }
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(m_fd, F_SETLK, &whole) == 0) {
        m_state = State::Held;
        return;
    }
    if (errno != EACCES && errno != EAGAIN) {
        qCDebug(lcLinux, "cannot take the instance lock %s: %s", path.constData(), std::strerror(errno));
        return;
    }
    m_state = State::HeldElsewhere;
    struct flock asked = {};
    asked.l_type = F_WRLCK;
    asked.l_whence = SEEK_SET;
    if (::fcntl(m_fd, F_GETLK, &asked) == 0 && asked.l_type != F_UNLCK) m_holder = asked.l_pid;
    ::close(m_fd);
    m_fd = -1;
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) ::close(m_fd);
}

QString InstanceLock::keyOf(const QDBusConnection& systemBus, const std::optional<QString>& sessionId,
                            const QString& display) {
    QString id = sessionId.value_or(qEnvironmentVariable("XDG_SESSION_ID"));
    if (id.isEmpty())
        if (const std::optional<LoginSession> own = LoginSessions(systemBus, id).own()) id = own->id;
    if (!id.isEmpty()) return QStringLiteral("session-") + id;
    if (!display.isEmpty()) return QStringLiteral("display-") + display;
    return QStringLiteral("headless");
}

}  // namespace linuxbackend
