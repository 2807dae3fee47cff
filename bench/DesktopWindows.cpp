// Fills the desktop in $DISPLAY with COUNT mapped top-level windows, as many programs' windows would
// be, waits until the window manager has taken every one, prints "ready" and then stays, quiet,
// until it is ended:  bench_windows COUNT [TITLE]
// With a TITLE, each line read from standard input shows one more window with that title, from a
// connection of its own as another program's dialog would be. When a program asks for it to be
// closed (_NET_CLOSE_WINDOW to the window manager, seen on the root window, or WM_DELETE_WINDOW to
// the window itself), it goes and "asked to close after N us" is printed: the time from its
// creation, without the window manager's own time to pass the request on.

#include "BenchOptions.h"

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kWindowSide_px = 120;
constexpr int kScreenSpread_px = 900;
constexpr int kWaitRounds = 600;
constexpr useconds_t kWaitRound_us = 50 * 1000;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

xcb_window_t makeWindow(xcb_connection_t* c, xcb_window_t root, int i, const std::string& title,
                        xcb_atom_t protocols = XCB_ATOM_NONE, xcb_atom_t deleteWindow = XCB_ATOM_NONE) {
    const xcb_window_t w = xcb_generate_id(c);
    const int16_t x = int16_t((i * 37) % kScreenSpread_px);
    const int16_t y = int16_t((i * 23) % (kScreenSpread_px / 2));
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, x, y, kWindowSide_px, kWindowSide_px, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(title.size()),
                        title.data());
    static const char windowClass[] = "benchwindow\0BenchWindow";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof windowClass,
                        windowClass);
    // A window that takes part in the close protocol is asked to close, not killed with its program.
    if (protocols != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
    xcb_map_window(c, w);
    return w;
}

// Windows the window manager lists as its clients; 0 without a window manager.
uint32_t managedCount(xcb_connection_t* c, xcb_window_t root, xcb_atom_t clientList) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, UINT32_MAX / 4), nullptr);
    const uint32_t n = r ? uint32_t(xcb_get_property_value_length(r) / 4) : 0;
    std::free(r);
    return n;
}

long long nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options commandLine(argc, argv, "usage: bench_windows COUNT [TITLE]", {}, 2);
    const int count = commandLine.countWord(0);
    const bool withDialogs = commandLine.words().size() > 1;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_connection_t* dialogs = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) || xcb_connection_has_error(dialogs)) {
        std::fprintf(stderr, "bench_windows: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(c, "WM_DELETE_WINDOW");
    const xcb_atom_t netClose = atom(c, "_NET_CLOSE_WINDOW");
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(dialogs, root, XCB_CW_EVENT_MASK, &rootEvents);
    const uint32_t before = managedCount(c, root, clientList);
    for (int i = 0; i < count; ++i) makeWindow(c, root, i, "Window number " + std::to_string(i));
    xcb_flush(c);
    // The window manager reparents and decorates each one; wait (bounded) until it lists them all.
    for (int round = 0; round < kWaitRounds && before != 0 && managedCount(c, root, clientList) < before + count;
         ++round)
        usleep(kWaitRound_us);
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd fds[3] = {{xcb_get_file_descriptor(c), POLLIN, 0},
                     {xcb_get_file_descriptor(dialogs), POLLIN, 0},
                     {STDIN_FILENO, POLLIN, 0}};
    const nfds_t watched = withDialogs ? 3 : 2;
    xcb_window_t dialog = 0;
    long long shownAt_us = 0;
    for (;;) {
        if (poll(fds, watched, -1) < 0) break;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);
        while (xcb_generic_event_t* e = xcb_poll_for_event(dialogs)) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(e);
            const bool closeRequest =
                message->type == netClose || (message->type == protocols && message->data.data32[0] == deleteWindow);
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && dialog && message->window == dialog &&
                closeRequest) {
                std::printf("asked to close after %lld us\n", nowMicroseconds() - shownAt_us);
                std::fflush(stdout);
                xcb_destroy_window(dialogs, dialog);
                xcb_flush(dialogs);
                dialog = 0;
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c) || xcb_connection_has_error(dialogs)) break;
        if (watched > 2 && fds[2].revents) {
            char line[64];
            if (!std::fgets(line, sizeof line, stdin)) break;
            if (dialog) continue;
            dialog = makeWindow(dialogs, root, count, commandLine.words()[1], protocols, deleteWindow);
            shownAt_us = nowMicroseconds();
            xcb_flush(dialogs);
        }
    }
    xcb_disconnect(dialogs);
    xcb_disconnect(c);
    return 0;
}
