#pragma once
#include <QPoint>

namespace platform {

constexpr int kVirtualKeySpace = 0x20;

class Input {
public:
    virtual ~Input() = default;
    // Pointer position in screen pixels (GetCursorPos). False when it cannot be read.
    virtual bool pointerPos(QPoint& pos) = 0;
    // GetAsyncKeyState: non-zero when the key is down now or was pressed since the previous query.
    virtual int asyncKeyState(int virtualKey) = 0;
};

}  // namespace platform
