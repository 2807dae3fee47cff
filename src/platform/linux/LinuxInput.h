#pragma once
#include "platform/Input.h"

#include <xcb/xproto.h>
#include <QObject>
#include <QTimer>

namespace linuxbackend {

class XConnection;

// Pointer and keyboard of the X display. X keeps no "pressed since" bit for a key, so once the
// space bar has been asked for, the keyboard is sampled often enough to see a short press.
class LinuxInput : public QObject, public platform::Input {
    Q_OBJECT
public:
    explicit LinuxInput(XConnection& x);

    bool pointerPos(QPoint& pos) override;
    int asyncKeyState(int virtualKey) override;

    static constexpr int kSample_ms = 20;

private:
    // The space bar is down now; false when the keyboard cannot be read.
    bool spaceDown();
    xcb_keycode_t spaceKeycode();

    XConnection& m_x;
    QTimer m_sampler;
    xcb_keycode_t m_spaceKeycode = 0;
    bool m_keycodeLooked = false;
    bool m_wasDown = false;
    bool m_pressedSinceQuery = false;
};

}  // namespace linuxbackend
