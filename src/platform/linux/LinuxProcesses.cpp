/*
 * Resolves a command line to a host program and its argv, starts it with posix_spawn and tracks
 * each child from start to reaping. A started pid sits in m_running until poll reaps it with
 * waitpid and moves its exit code into m_ended, where exitCode finds it later. Reaping is driven
 * by one pidfd watcher per child or, where pidfd_open fails, by one timer that polls every running
 * child; notifyEnded adds its own watcher on top. startConsole gives the child a pipe for its
 * output and hands the read end to LinuxConsoleRun.
 */
#include "platform/linux/LinuxProcesses.h"

#include "platform/CommandLine.h"
#include "platform/OwnFiles.h"
#include "platform/linux/HostArguments.h"
#include "platform/linux/LinuxConsoleRun.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/StartStyle.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace linuxbackend {

namespace {

// Only where the kernel cannot tell of a process's end by itself.
constexpr int kEndPoll_ms = 100;
// The same for the reaping of children nobody waits for: a zombie may stay a second.
constexpr int kReapPoll_ms = 1000;

// A child's pidfd, watched by the event loop; the descriptor goes with the watcher.
class ChildEndWatch : public QSocketNotifier {
public:
    ChildEndWatch(int pidfd, QObject* parent) : QSocketNotifier(pidfd, QSocketNotifier::Read, parent) {}
    // Disabled before the close, so the event loop never watches a descriptor number that is
    // already closed and may be reused.
    ~ChildEndWatch() override {
        setEnabled(false);
        ::close(int(socket()));
    }
};

// Follows the shell convention: a child killed by signal 15 gives 128 + 15 = 143, and a status
// that is neither an exit nor a signal gives 1.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

}  // namespace

LinuxProcesses::LinuxProcesses(const LinuxFiles& files) : m_files(files), m_watchers(std::make_unique<QObject>()) {}

LinuxProcesses::~LinuxProcesses() = default;

// Readings are tried in order and the first whose program is found decides, so a found but
// unrunnable program ends the search empty instead of falling through to a later reading.
QStringList LinuxProcesses::hostArguments(const QString& commandLine) const {
    const QStringList searchDirs = {m_files.programFolderHost(), QStringLiteral("C:\\WINDOWS\\system32"),
                                    QStringLiteral("C:\\WINDOWS")};
    const QStringList hostPath = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    for (const platform::CommandLine& reading : platform::commandLineReadings(commandLine)) {
        const QString host = platform::findProgram(m_files.resolveProgramFolder(reading.program), m_files.drives(),
                                                   searchDirs, hostPath);
        if (host.isEmpty()) continue;
        // A program that somebody else could have put there or changed is not run, whoever runs
        // this program: it is as good as missing.
        if (const QString why = platform::whyNotRunnable(host); !why.isEmpty()) {
            qCDebug(lcLinux, "%s is not started: %s", qUtf8Printable(host), qUtf8Printable(why));
            return {};
        }
        // The own-program flag holds when either the found host path or the name as written is one
        // of ours.
        return QStringList{host} +
               argumentWords(isOwnProgram(host) || isOwnProgram(reading.program), reading.arguments);
    }
    qCDebug(lcLinux, "no program found for %s", qUtf8Printable(commandLine));
    return {};
}

pid_t LinuxProcesses::spawn(const QStringList& argv, int outputFd, std::optional<int> windowStyle) {
    // The byte arrays must live until posix_spawn returns, since the pointer arrays point into
    // them; both pointer lists end in the null that posix_spawn needs.
    std::vector<QByteArray> bytes;
    for (const QString& arg : argv) bytes.push_back(arg.toLocal8Bit());
    std::vector<char*> pointers;
    for (QByteArray& b : bytes) pointers.push_back(b.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an output descriptor the child reads nothing and writes stdout and stderr into it;
    // without one it inherits all three from this process.
    if (outputFd >= 0) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    }
    std::vector<QByteArray> environment;
    // Any start-style entry this process inherited is dropped, so a child gets only the one set
    // for it, or none.
    for (char** entry = environ; *entry; ++entry)
        if (!QByteArray(*entry).startsWith(QByteArray(kStartStyleVariable) + '=')) environment.emplace_back(*entry);
    if (windowStyle) environment.push_back(startStyleEntry(*windowStyle));
    std::vector<char*> environmentPointers;
    for (QByteArray& e : environment) environmentPointers.push_back(e.data());
    environmentPointers.push_back(nullptr);

    pid_t pid = 0;
    // This is posix_spawn, not posix_spawnp, so argv[0] must already be a path, as hostArguments
    // gives it.
    const int rc = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The error comes back as the return value, not in errno; 0 tells the caller that no process
    // started.
    if (rc != 0) {
        qCDebug(lcLinux, "cannot start %s: %s", bytes.front().constData(), std::strerror(rc));
        return 0;
    }
    // Recorded as running before the reaper is set up, since the reaper's handler and poll both go
    // by m_running.
    m_running.insert(pid);
    // The id may be that of an earlier child of ours, reaped and recorded.
    m_ended.erase(pid);
    reapWhenEnded(pid);
    return pid;
}

void LinuxProcesses::reapWhenEnded(pid_t pid) {
    // Still our unreaped child, so the id cannot have been reused yet.
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    // From here the notifier owns fd, and ChildEndWatch closes it.
    if (fd >= 0) {
        auto* watch = new ChildEndWatch(fd, m_watchers.get());
        m_reapers[pid] = watch;
        QObject::connect(watch, &QSocketNotifier::activated, watch, [this, pid] {
            // The child may already have been reaped through exitCode or reapEnded before this
            // queued signal runs.
            if (m_running.count(pid)) poll(pid);
        });
        return;
    }
    // One timer serves all children without a pidfd: it is made once, restarted when a new child
    // needs it, and stops once none runs.
    if (!m_reapPoll) {
        m_reapPoll = new QTimer(m_watchers.get());
        QObject::connect(m_reapPoll, &QTimer::timeout, m_reapPoll, [this] {
            reapEnded();
            if (m_running.empty()) m_reapPoll->stop();
        });
    }
    if (!m_reapPoll->isActive()) m_reapPoll->start(kReapPoll_ms);
}

qint64 LinuxProcesses::start(const QString& commandLine, int windowStyle) {
    // Children that ended since the last look are reaped first, so their codes are recorded before
    // a new child starts.
    reapEnded();
    const QStringList argv = hostArguments(commandLine);
    if (argv.isEmpty()) return 0;
    // Only our own programs get the window style; any other program gets no start-style entry at
    // all.
    return spawn(argv, -1, isOwnProgram(argv.front()) ? std::optional<int>(windowStyle) : std::nullopt);
}

// Returns false only while waitpid reports the child still running (0); EINTR retries the call.
bool LinuxProcesses::poll(pid_t pid) {
    int status = 0;
    pid_t rc;
    do {
        rc = waitpid(pid, &status, WNOHANG);
    } while (rc < 0 && errno == EINTR);
    if (rc == 0) return false;
    // From here the child counts as ended: an error other than EINTR, ECHILD among them, is taken
    // as an end too.
    m_running.erase(pid);
    if (const auto reaper = m_reapers.find(pid); reaper != m_reapers.end()) {
        // Its pidfd stays readable; it may be the watcher's own signal that runs this.
        reaper->second->setEnabled(false);
        reaper->second->deleteLater();
        m_reapers.erase(reaper);
    }
    // A child reaped elsewhere (ECHILD) is gone without a code we could learn.
    m_ended[pid] = rc == pid ? exitCodeOf(status) : 1;
    return true;
}

void LinuxProcesses::reapEnded() {
    // A copy, since poll erases from m_running while the loop walks it.
    const std::set<pid_t> running = m_running;
    for (pid_t pid : running) poll(pid);
}

// A recorded code wins; an id never started here gives nullopt; a running child is polled once and
// gives kStillActive while it still runs.
std::optional<int> LinuxProcesses::exitCode(qint64 pid) {
    const auto ended = m_ended.find(pid_t(pid));
    if (ended != m_ended.end()) return ended->second;
    if (!m_running.count(pid_t(pid))) return std::nullopt;
    if (!poll(pid_t(pid))) return platform::kStillActive;
    return m_ended[pid_t(pid)];
}

void LinuxProcesses::notifyEnded(qint64 pid, std::function<void()> onEnded) {
    const pid_t child = pid_t(pid);
    // A bad id, an id that is not ours, or a child that has just ended still gets its callback,
    // but from the event loop, never inside this call.
    if (pid <= 0 || !m_running.count(child) || poll(child)) {
        QTimer::singleShot(0, m_watchers.get(), std::move(onEnded));
        return;
    }
    // Still our unreaped child, so the id cannot have been reused yet.
    const int fd = int(::syscall(SYS_pidfd_open, child, 0));
    // A second pidfd, apart from the reaper's: whichever fires first reaps, and this handler polls
    // only while the child is still listed, so onEnded always runs after the code is recorded.
    if (fd >= 0) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, m_watchers.get());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, notifier, fd, child, onEnded] {
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(fd);
            if (m_running.count(child)) poll(child);
            onEnded();
        });
        return;
    }
    qCDebug(lcLinux, "no pidfd for process %d (%s): its end is polled", int(child), std::strerror(errno));
    // Fallback: every 100 ms until the child is no longer listed or poll sees its end.
    auto* timer = new QTimer(m_watchers.get());
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, child, onEnded] {
        if (m_running.count(child) && !poll(child)) return;
        timer->stop();
        timer->deleteLater();
        onEnded();
    });
    timer->start(kEndPoll_ms);
}

std::unique_ptr<platform::ConsoleRun> LinuxProcesses::startConsole(const QString& commandLine) {
    reapEnded();
    const QStringList argv = hostArguments(commandLine);
    if (argv.isEmpty()) return nullptr;
    int fds[2];
    // Close-on-exec keeps both ends out of every child; dup2 in the child makes stdout and stderr
    // copies that lack the flag, so only they stay open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        qCDebug(lcLinux, "no pipe for the console program %s: %s", qUtf8Printable(argv.front()), std::strerror(errno));
        return nullptr;
    }
    const pid_t pid = spawn(argv, fds[1]);
    // Only the child holds the write end from here on, so its end breaks the pipe.
    ::close(fds[1]);
    // spawn gave 0, so there is no child, and the read end is closed as well.
    if (pid == 0) {
        ::close(fds[0]);
        return nullptr;
    }
    return std::make_unique<LinuxConsoleRun>(fds[0]);
}

}  // namespace linuxbackend
