#pragma once
// An Xvfb display for the desktop tests: the shared one is started on first use and ended with the
// test program; a test that needs a display of its own (to end it under a program) makes one.

#include <QString>

class QProcess;

namespace hosttest {

class XServer {
public:
    static XServer& instance();
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool isRunning() const { return m_running; }
    // Xvfb picks a free display number itself, so test programs that run at once never collide.
    QString display() const { return m_display; }
    // Ends the server at once, as a crash or a log-out ends it under its clients.
    void kill();

private:
    QProcess* m_process = nullptr;
    bool m_running = false;
    QString m_display;
};

}  // namespace hosttest
