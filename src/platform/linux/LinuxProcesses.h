#pragma once
#include "platform/Processes.h"

#include <sys/types.h>
#include <QObject>
#include <QStringList>
#include <map>
#include <memory>
#include <set>

class QSocketNotifier;
class QTimer;

namespace linuxbackend {

class LinuxFiles;

// Windows command lines started as host processes with posix_spawn. Each child is reaped as soon
// as it ends (its pidfd wakes the event loop), so that no started program stays a zombie until the
// next start; its exit code is kept for a later query.
class LinuxProcesses : public platform::Processes {
public:
    explicit LinuxProcesses(const LinuxFiles& files);
    ~LinuxProcesses() override;

    qint64 start(const QString& commandLine, int windowStyle) override;
    std::optional<int> exitCode(qint64 pid) override;
    // Through a pidfd that the event loop watches; where the kernel has none, a slow poll.
    void notifyEnded(qint64 pid, std::function<void()> onEnded) override;
    std::unique_ptr<platform::ConsoleRun> startConsole(const QString& commandLine) override;

    // The host program and its argv (argv[0] included) for a command line; empty when not found.
    QStringList hostArguments(const QString& commandLine) const;

private:
    // Our own programs also learn the window style of their start (StartStyle.h).
    pid_t spawn(const QStringList& argv, int outputFd, std::optional<int> windowStyle = std::nullopt);
    void reapEnded();
    // True when the child has ended (its code recorded).
    bool poll(pid_t pid);
    // Reaps the child when it ends, through the event loop; where the kernel has no pidfd, by a
    // slow poll of every child while any runs.
    void reapWhenEnded(pid_t pid);

    const LinuxFiles& m_files;
    // Parent of the watchers of notifyEnded and of the reapers, so that none outlives this object.
    std::unique_ptr<QObject> m_watchers;
    // Watch each running child's end, by id.
    std::map<pid_t, QSocketNotifier*> m_reapers;
    QTimer* m_reapPoll = nullptr;  // child of m_watchers
    std::set<pid_t> m_running;
    std::map<pid_t, int> m_ended;
};

}  // namespace linuxbackend
