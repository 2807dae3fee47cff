#pragma once
// SIGTERM and SIGINT, the way systemd stops a unit and a user stops a console program, turned into a
// call on the Qt thread through a self-pipe. One instance at a time owns the signal handlers.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace linuxbackend {

class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals() override;
    bool isActive() const { return m_notifier != nullptr; }

private:
    void readPipe();
    std::function<void()> m_onStop;
    QSocketNotifier* m_notifier = nullptr;
    int m_fds[2] = {-1, -1};
};

}  // namespace linuxbackend
