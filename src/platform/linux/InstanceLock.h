#pragma once
// One instance of the main program per place it serves: per login session, else per X display,
// else one headless instance. Two would count down on one schedule and act twice.

#include <sys/types.h>
#include <QDBusConnection>
#include <QString>
#include <optional>

namespace linuxbackend {

class InstanceLock {
public:
    enum class State {
        Held,  // this process holds the lock until it ends
        HeldElsewhere,
        Unavailable  // no runtime folder or no lock file: nothing can tell, the program goes on
    };

    // The lock "instance-<key>" in the program's runtime folder (`runtimeFolder` empty = $XDG_RUNTIME_DIR).
    InstanceLock(const QString& runtimeFolder, const QString& key);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return m_state; }
    // The process that holds the lock when another does; 0 when unknown.
    pid_t holder() const { return m_holder; }

    // The place this program serves: its login session's id, else its X display, else "headless".
    static QString keyOf(const QDBusConnection& systemBus, const std::optional<QString>& sessionId,
                         const QString& display);

private:
    State m_state = State::Unavailable;
    pid_t m_holder = 0;
    int m_fd = -1;
};

}  // namespace linuxbackend
