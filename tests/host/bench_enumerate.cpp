// Times one enumeration of the top-level windows with every title read, as the shutdown-dialog
// watcher does it, on the X display in $DISPLAY (an Xvfb without a window manager will do).

#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/XConnection.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace linuxbackend;

namespace {

// Creates count unmapped 50×50 children of the root, each titled "Window number i" in WM_NAME, so
// every enumeration has titles to read.
std::vector<xcb_window_t> makeWindows(xcb_connection_t* c, xcb_window_t root, int count) {
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray title = "Window number " + QByteArray::number(i);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(title.size()),
                            title.constData());
        windows.push_back(w);
    }
    // A request with a reply forces a round trip, so the server has handled every creation before
    // timing starts.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return windows;
}

}  // namespace

int main() {
    XConnection x;
    if (!x.isOpen()) {
        std::fprintf(stderr, "bench_enumerate: no X display (set DISPLAY)\n");
        return 1;
    }
    // A separate raw connection creates and destroys the test windows.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    for (int count : {50, 200}) {
        const std::vector<xcb_window_t> windows = makeWindows(c, root, count);
        LinuxDesktop desktop(x);
        std::vector<qint64> times_us;
        size_t seen = 0;
        // 100 timed runs; after sorting, index 50 holds the median that is printed. The summed
        // title lengths flag a run that read no titles.
        for (int run = 0; run < 100; ++run) {
            QElapsedTimer t;
            t.start();
            const std::vector<platform::WindowHandle> top = desktop.topLevelWindows();
            for (platform::WindowHandle w : top) seen += size_t(desktop.title(w).size());
            times_us.push_back(t.nsecsElapsed() / 1000);
        }
        std::sort(times_us.begin(), times_us.end());
        std::printf("N=%d windows: %lld us per enumeration with titles (median of 100)%s\n", count,
                    static_cast<long long>(times_us[times_us.size() / 2]), seen ? "" : " [no titles?]");
        // Destroys this round's windows so the 200-window round is not measured with the 50 from
        // the first round still present.
        for (xcb_window_t w : windows) xcb_destroy_window(c, w);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return 0;
}
