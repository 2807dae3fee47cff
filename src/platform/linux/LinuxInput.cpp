/*
 * Gives the pointer position and a Windows-style key state for the space bar, both read from the X
 * server. The space key's keycode is looked up once, in the keyboard mapping, and its state is
 * read from the server's keymap. From the first key-state query on, a timer samples the key, so
 * that a press and release between two queries is still reported as a press.
 */
#include "platform/linux/LinuxInput.h"

#include "platform/linux/XConnection.h"

#include <cstdlib>

namespace linuxbackend {

namespace {
constexpr xcb_keysym_t kKeysymSpace = 0x20;
}

LinuxInput::LinuxInput(XConnection& x) : m_x(x) {
    m_sampler.setInterval(kSample_ms);
    connect(&m_sampler, &QTimer::timeout, this, [this] {
        const bool down = spaceDown();
        if (down && !m_wasDown) m_pressedSinceQuery = true;
        m_wasDown = down;
    });
}

bool LinuxInput::pointerPos(QPoint& pos) {
    if (!m_x.isOpen()) return false;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(m_x.connection(), xcb_query_pointer(m_x.connection(), m_x.root()), nullptr);
    if (!reply) return false;
    pos = QPoint(reply->root_x, reply->root_y);
    std::free(reply);
    return true;
}

xcb_keycode_t LinuxInput::spaceKeycode() {
    // Looked up once only: later calls return what the first found, which is 0 when no keycode
    // carries the space keysym.
    if (m_keycodeLooked) return m_spaceKeycode;
    m_keycodeLooked = true;
    xcb_connection_t* c = m_x.connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Every keycode from min to max is asked for: with 8 and 255 that is 248 codes, which fits the
    // uint8_t count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    for (int code = 0; code < count && !m_spaceKeycode; ++code)
        for (int i = 0; i < perCode; ++i)
            if (syms[code * perCode + i] == kKeysymSpace) {
                m_spaceKeycode = xcb_keycode_t(setup->min_keycode + code);
                break;
            }
    std::free(reply);
    return m_spaceKeycode;
}

bool LinuxInput::spaceDown() {
    if (!m_x.isOpen()) return false;
    const xcb_keycode_t code = spaceKeycode();
    if (code == 0) return false;
    xcb_query_keymap_reply_t* reply =
        xcb_query_keymap_reply(m_x.connection(), xcb_query_keymap(m_x.connection()), nullptr);
    if (!reply) return false;
    // The keymap has one bit per keycode across 32 bytes: code 65 is bit 1 of byte 8.
    const bool down = (reply->keys[code / 8] >> (code % 8)) & 1;
    std::free(reply);
    return down;
}

// Bit 15: down now; bit 0: pressed since the previous query, which this query clears.
int LinuxInput::asyncKeyState(int virtualKey) {
    if (virtualKey != platform::kVirtualKeySpace || !m_x.isOpen()) return 0;
    if (!m_sampler.isActive()) m_sampler.start();
    const bool down = spaceDown();
    // A press the sampler saw, or one found only now, is reported once, since the flag is cleared
    // below.
    const bool pressed = m_pressedSinceQuery || (down && !m_wasDown);
    m_wasDown = down;
    m_pressedSinceQuery = false;
    return (down ? 0x8000 : 0) | (pressed ? 1 : 0);
}

}  // namespace linuxbackend
