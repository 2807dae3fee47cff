#pragma once
// Whether a graphical user session exists on the machine, as logind tells: from the start, and
// each time a session appears or goes.

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

namespace linuxbackend {
class DBusSignal;
}

namespace lmdaemon {

class SessionWatch : public QObject {
    Q_OBJECT
public:
    explicit SessionWatch(const QDBusConnection& systemBus, QObject* parent = nullptr);
    ~SessionWatch() override;
    // Looks at logind's sessions and starts following their changes.
    void start();
    bool graphicalSessionExists() const { return m_graphical; }
    // How soon the sessions are looked at again while one is closing.
    void setClosingRecheck(std::chrono::milliseconds interval) { m_recheck.setInterval(interval); }

Q_SIGNALS:
    // Emitted when graphicalSessionExists() changes.
    void changed(bool graphicalSessionExists);

private:
    void check();

    QDBusConnection m_bus;
    bool m_graphical = false;
    QTimer m_recheck;
    std::unique_ptr<linuxbackend::DBusSignal> m_sessionNew;
    std::unique_ptr<linuxbackend::DBusSignal> m_sessionRemoved;
    std::unique_ptr<linuxbackend::DBusSignal> m_propertiesChanged;
};

}  // namespace lmdaemon
