#pragma once
// An Xvfb display for the desktop tests, started on first use and ended with the test program.

#include <QString>

class QProcess;

namespace hosttest {

class XServer {
public:
    static XServer& instance();
    ~XServer();
    bool isRunning() const { return m_running; }
    // Xvfb picks a free display number itself, so test programs that run at once never collide.
    QString display() const { return m_display; }

private:
    XServer();
    QProcess* m_process = nullptr;
    bool m_running = false;
    QString m_display;
};

}  // namespace hosttest
