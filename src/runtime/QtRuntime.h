#pragma once
// Real time: each armed Timer is backed by a QTimer, DoEvents is QCoreApplication::processEvents,
// Sleep a real sleep, End ends the process at once.

#include "runtime/Runtime.h"

#include <QElapsedTimer>

namespace rt {

class QtRuntime : public Runtime {
public:
    QtRuntime();
    ~QtRuntime() override;

    QDateTime now() override;
    qint64 tickMs() override;
    void doEvents() override;
    void runEventsUntil(const std::function<bool()>& done) override;
    void sleep(int ms) override;
    void paintNow(QWidget& window) override;
    [[noreturn]] void end(int exitStatus) override;
    Answer messageBox(const MessageBoxRequest& request) override;
    bool hasScreen() override;
    void timerArmed(Timer* timer) override;
    void timerWoken(Timer* timer) override;
    void timerStopped(Timer* timer) override;
    void timerDestroyed(Timer* timer) override;

private:
    QElapsedTimer m_clock;
    // The local zone's offset from universal time and the minute of universal time it was looked up in.
    qint64 m_offsetMinute = -1;
    int m_offset_s = 0;
};

}  // namespace rt
