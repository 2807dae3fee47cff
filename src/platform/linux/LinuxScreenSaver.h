#pragma once
#include "platform/ScreenSaver.h"

namespace linuxbackend {

class XConnection;

// Action 17 switches the X screen saver off (timeout 0) or back to the server's default. Action 97
// (blocking Ctrl+Alt+Del while a saver runs) means nothing on X and is only recorded.
class LinuxScreenSaver : public platform::ScreenSaver {
public:
    explicit LinuxScreenSaver(XConnection& x) : m_x(x) {}
    bool setActive(bool active) override;
    bool setRunning(bool running) override;
    bool running() const { return m_running; }

private:
    XConnection& m_x;
    bool m_running = false;
};

}  // namespace linuxbackend
