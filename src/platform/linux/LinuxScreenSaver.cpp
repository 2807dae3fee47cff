/*
 * Turns the X server's screen saver off or back to the server's default over the shared
 * connection; the saver-running flag is only stored.
 */
#include "platform/linux/LinuxScreenSaver.h"

#include "platform/linux/XConnection.h"

#include <cstdlib>

namespace linuxbackend {

namespace {
constexpr int16_t kServerDefault = -1;
constexpr int16_t kDisabled = 0;
constexpr uint8_t kDefaultChoice = 2;  // XCB_BLANKING_DEFAULT / XCB_EXPOSURES_DEFAULT
}  // namespace

bool LinuxScreenSaver::setActive(bool active) {
    if (!m_x.isOpen()) return false;
    // A checked request, so the server's error is waited for and reported; the interval and both
    // choices stay at the server's default.
    xcb_generic_error_t* error = xcb_request_check(
        m_x.connection(), xcb_set_screen_saver_checked(m_x.connection(), active ? kServerDefault : kDisabled,
                                                       kServerDefault, kDefaultChoice, kDefaultChoice));
    std::free(error);
    return error == nullptr;
}

bool LinuxScreenSaver::setRunning(bool running) {
    m_running = running;
    return true;
}

}  // namespace linuxbackend
