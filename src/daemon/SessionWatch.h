#pragma once
// Whether a graphical user session exists on the machine, as logind tells: from the start, and
// each time a session appears or goes.

#include <QDBusConnection>
#include <QObject>

namespace lmdaemon {

class SessionWatch : public QObject {
    Q_OBJECT
public:
    explicit SessionWatch(const QDBusConnection& systemBus, QObject* parent = nullptr);
    // Looks at logind's sessions and starts following their changes.
    void start();
    bool graphicalSessionExists() const { return m_graphical; }

Q_SIGNALS:
    // Emitted when graphicalSessionExists() changes.
    void changed(bool graphicalSessionExists);

private:
    QDBusConnection m_bus;
    bool m_graphical = false;
};

}  // namespace lmdaemon
