#include "XServer.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/LinuxInput.h"
#include "platform/linux/LinuxScreenSaver.h"
#include "platform/linux/XConnection.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace linuxbackend;
using platform::WindowHandle;

namespace hosttest {
namespace {

constexpr int kLooks = 200;

// Windows made directly on the display, as another program's windows would be. Without a window
// manager there is no _NET_CLIENT_LIST_STACKING, so the backend walks the root's children. The
// desktop has a connection of its own, as in the program.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::instance().isRunning()) GTEST_SKIP() << "Xvfb is not available";
        m_c = xcb_connect(XServer::instance().display().toLocal8Bit().constData(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(m_c));
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_x = std::make_unique<XConnection>(XServer::instance().display());
        m_desktopX = std::make_unique<XConnection>(XServer::instance().display());
        ASSERT_TRUE(m_x->isOpen());
        ASSERT_TRUE(m_desktopX->isOpen());
        m_desktop = std::make_unique<LinuxDesktop>(*m_desktopX);
    }

    void TearDown() override {
        m_desktop.reset();
        m_desktopX.reset();
        m_x.reset();
        if (m_c) xcb_disconnect(m_c);
    }

    xcb_window_t window(xcb_window_t parent) {
        const xcb_window_t w = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, parent, 10, 10, 100, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(m_c, w);
        return w;
    }

    // A round trip: the server has done everything the test asked before the backend looks.
    void sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    void setText(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const QByteArray& text) {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, property, type, 8, uint32_t(text.size()), text.constData());
    }

    // The test's own windows among the top-level ones, in the order the backend gave.
    std::vector<WindowHandle> ours(const std::vector<WindowHandle>& all, const std::vector<xcb_window_t>& mine) {
        std::vector<WindowHandle> out;
        for (WindowHandle w : all)
            if (std::find(mine.begin(), mine.end(), xcb_window_t(w)) != mine.end()) out.push_back(w);
        return out;
    }

    // Looks at the desktop until the condition holds, the test's own requests done before each
    // look; false when it never does.
    template <class Condition>
    bool lookUntil(Condition condition) {
        for (int i = 0; i < kLooks; ++i) {
            sync();
            m_desktop->childWindows(m_root);
            if (condition()) return true;
        }
        return false;
    }

    // Runs the event loop until `wakes` reaches `count`, the test's own requests done before each
    // turn, and at most kLooks turns.
    void pumpUntilWakes(const int& wakes, int count) {
        for (int i = 0; i < kLooks && wakes < count; ++i) {
            sync();
            QCoreApplication::processEvents();
        }
    }

    // Requests the desktop sends on its connection while `what` runs.
    template <class What>
    unsigned requestsDuring(What what) {
        xcb_connection_t* c = m_desktopX->connection();
        const unsigned before = xcb_get_input_focus(c).sequence;
        what();
        const unsigned after = xcb_get_input_focus(c).sequence;
        xcb_discard_reply(c, before);
        xcb_discard_reply(c, after);
        return after - before - 1;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XConnection> m_desktopX;
    std::unique_ptr<LinuxDesktop> m_desktop;
};

TEST_F(DesktopTest, TopLevelWindowsTopFirstWithTitlesAndOwners) {
    const xcb_window_t first = window(m_root);
    const xcb_window_t second = window(m_root);
    const xcb_window_t dialog = window(m_root);
    setText(first, atom("_NET_WM_NAME"), atom("UTF8_STRING"), QStringLiteral("Zähler – Lullmeter").toUtf8());
    setText(first, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "ignored when the UTF-8 name exists");
    setText(second, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, QStringLiteral("Plain é").toLatin1());
    setText(dialog, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Shut Down Windows");
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, dialog, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &second);
    sync();

    const std::vector<WindowHandle> top = ours(m_desktop->topLevelWindows(), {first, second, dialog});
    ASSERT_EQ(top, (std::vector<WindowHandle>{dialog, second, first}));
    EXPECT_EQ(m_desktop->title(first), QStringLiteral("Zähler – Lullmeter"));
    EXPECT_EQ(m_desktop->title(second), QStringLiteral("Plain é"));
    EXPECT_EQ(m_desktop->owner(dialog), WindowHandle(second));
    EXPECT_EQ(m_desktop->owner(first), 0);
    EXPECT_FALSE(m_desktop->isDisabled(dialog));
    EXPECT_EQ(m_desktop->desktopWindow(), WindowHandle(m_root));
    EXPECT_TRUE(m_desktop->isWindow(first));

    xcb_destroy_window(m_c, first);
    EXPECT_TRUE(lookUntil([&] { return !m_desktop->isWindow(first); }));
    EXPECT_EQ(m_desktop->title(first), QString());
}

// Each change another program makes is seen by the next look that has read its event, and a look
// when nothing has changed asks the server nothing.
TEST_F(DesktopTest, LooksFollowWindowsThatAppearChangeAndGo) {
    const xcb_window_t lower = window(m_root);
    const xcb_window_t upper = window(m_root);
    const xcb_window_t inner = window(upper);
    setText(upper, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Upper");
    sync();
    const auto order = [&] { return ours(m_desktop->childWindows(m_root), {lower, upper, inner}); };
    ASSERT_EQ(order(), (std::vector<WindowHandle>{upper, inner, lower}));
    EXPECT_EQ(requestsDuring([&] {
                  for (WindowHandle w : m_desktop->childWindows(m_root)) m_desktop->title(w);
              }),
              0u);

    // Renamed: the UTF-8 title wins over the plain one, as at the first look.
    setText(upper, atom("_NET_WM_NAME"), atom("UTF8_STRING"), "Shut Down Windows");
    EXPECT_TRUE(lookUntil([&] { return m_desktop->title(upper) == QStringLiteral("Shut Down Windows"); }));

    // Restacked: the lower window raised above the other.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_c, lower, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    EXPECT_TRUE(lookUntil([&] { return order() == std::vector<WindowHandle>{lower, upper, inner}; }));

    // Appears, with a child of its own, on top; then an inner window moves into it.
    const xcb_window_t fresh = window(m_root);
    const xcb_window_t freshChild = window(fresh);
    setText(freshChild, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Fresh child");
    const auto withFresh = [&] {
        return ours(m_desktop->childWindows(m_root), {lower, upper, inner, fresh, freshChild});
    };
    EXPECT_TRUE(lookUntil([&] {
        return withFresh() == std::vector<WindowHandle>{fresh, freshChild, lower, upper, inner};
    }));
    EXPECT_EQ(m_desktop->title(freshChild), QStringLiteral("Fresh child"));
    xcb_reparent_window(m_c, inner, fresh, 0, 0);
    EXPECT_TRUE(lookUntil([&] {
        return withFresh() == std::vector<WindowHandle>{fresh, inner, freshChild, lower, upper};
    }));
    EXPECT_EQ(m_desktop->childWindows(fresh), (std::vector<WindowHandle>{inner, freshChild}));

    // A new owner, and a class, asked for when wanted and again only after a change.
    EXPECT_EQ(m_desktop->owner(freshChild), 0);
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, freshChild, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &upper);
    EXPECT_TRUE(lookUntil([&] { return m_desktop->owner(freshChild) == WindowHandle(upper); }));
    static const char firstClass[] = "xfce4-session-logout\0Xfce4-session-logout";
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, fresh, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof firstClass,
                        firstClass);
    EXPECT_TRUE(lookUntil([&] { return m_desktop->windowClass(fresh) == QByteArray(firstClass, sizeof firstClass); }));
    EXPECT_EQ(requestsDuring([&] { m_desktop->windowClass(fresh); }), 0u);

    // Goes, with what it holds.
    xcb_destroy_window(m_c, fresh);
    EXPECT_TRUE(lookUntil([&] { return withFresh() == std::vector<WindowHandle>{lower, upper}; }));
    EXPECT_FALSE(m_desktop->isWindow(inner));
    EXPECT_TRUE(m_desktop->childWindows(fresh).empty());
}

TEST_F(DesktopTest, WakesOnceAtTheFirstChangeAfterALook) {
    const xcb_window_t w = window(m_root);
    sync();
    EXPECT_FALSE(m_desktop->wakeOnChange([] {})) << "nothing looked at yet: no picture to keep";
    m_desktop->childWindows(m_root);
    int wakes = 0;
    ASSERT_TRUE(m_desktop->wakeOnChange([&] { ++wakes; }));

    setText(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Renamed");
    pumpUntilWakes(wakes, 1);
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(m_desktop->wakeOnChange([&] { ++wakes; })) << "the change is not looked at yet";
    m_desktop->childWindows(m_root);
    EXPECT_TRUE(m_desktop->wakeOnChange([&] { ++wakes; }));
    xcb_destroy_window(m_c, w);
    pumpUntilWakes(wakes, 2);
    EXPECT_EQ(wakes, 2);
}

TEST_F(DesktopTest, ChildWindowsDepthFirstTopmostFirst) {
    const xcb_window_t top = window(m_root);
    const xcb_window_t a = window(top);
    const xcb_window_t b = window(top);
    const xcb_window_t a1 = window(a);
    sync();
    EXPECT_EQ(m_desktop->childWindows(top), (std::vector<WindowHandle>{b, a, a1}));
    EXPECT_TRUE(m_desktop->childWindows(a1).empty());
    EXPECT_TRUE(m_desktop->childWindows(0x7fffff01).empty()) << "no such window";
}

TEST_F(DesktopTest, PostCloseAsksTheWindowToCloseByWmDeleteWindow) {
    const xcb_window_t w = window(m_root);
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
    sync();
    m_desktop->postClose(w);

    bool asked = false;
    QElapsedTimer waited;
    waited.start();
    while (!asked && waited.elapsed() < 5000) {
        sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                asked = message->window == w && message->type == protocols && message->data.data32[0] == deleteWindow;
            }
            free(event);
        }
    }
    EXPECT_TRUE(asked);
}

// The leave dialogs of the common X desktops, known by their class, have the title of the system's
// shutdown dialog; their programs' unmapped leader windows and other classes keep their own.
TEST_F(DesktopTest, LeaveDialogsOfTheDesktopsHaveTheShutdownDialogsTitle) {
    const struct {
        const char* instance;
        const char* className;
        bool mapped;
        bool leaveDialog;
    } cases[] = {
        {"xfce4-session", "Xfce4-session", true, true}, {"lxqt-leave", "lxqt-leave", true, true},
        {"mate-session", "Mate-session", true, true},   {"xfce4-session", "Xfce4-session", false, false},
        {"mate-session", "Mate-session", false, false}, {"xfce4-session-logout", "Xfce4-session-logout", true, false},
        {"mate-session", "mate-session", true, false},
    };
    std::vector<xcb_window_t> windows;
    for (const auto& c : cases) {
        const xcb_window_t w = window(m_root);
        if (!c.mapped) xcb_unmap_window(m_c, w);
        setText(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, QByteArray(c.instance) + '\0' + QByteArray(c.className) + '\0');
        setText(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, c.instance);
        windows.push_back(w);
    }
    sync();
    m_desktop->childWindows(m_root);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(m_desktop->title(windows[i]),
                  c.leaveDialog ? QStringLiteral("Shut Down Windows") : QLatin1String(c.instance))
            << c.className << (c.mapped ? " mapped" : " unmapped");
    }
}

// A leave dialog is made first and shown later: its showing wakes the watcher, whose next look
// finds it.
TEST_F(DesktopTest, LeaveDialogShownAfterALookWakesTheWatcher) {
    const xcb_window_t w = window(m_root);
    xcb_unmap_window(m_c, w);
    setText(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, QByteArray("lxqt-leave") + '\0' + "lxqt-leave" + '\0');
    setText(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Leave");
    sync();
    m_desktop->childWindows(m_root);
    EXPECT_EQ(m_desktop->title(w), QStringLiteral("Leave"));
    int wakes = 0;
    ASSERT_TRUE(m_desktop->wakeOnChange([&] { ++wakes; }));
    xcb_map_window(m_c, w);
    pumpUntilWakes(wakes, 1);
    EXPECT_EQ(wakes, 1);
    m_desktop->childWindows(m_root);
    EXPECT_EQ(m_desktop->title(w), QStringLiteral("Shut Down Windows"));
}

// Where a window manager closes windows for others, a window that passes it by (override-redirect,
// as LXQt's leave dialog) is still asked by itself; a managed one is left to the manager.
TEST_F(DesktopTest, PostCloseAsksAWindowThatBypassesTheWindowManagerItself) {
    const xcb_atom_t netSupported = atom("_NET_SUPPORTED");
    const xcb_atom_t netClose = atom("_NET_CLOSE_WINDOW");
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, netSupported, XCB_ATOM_ATOM, 32, 1, &netClose);
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    const xcb_window_t managed = window(m_root);
    const xcb_window_t bypassing = window(m_root);
    const uint32_t overrideRedirect = 1;
    xcb_unmap_window(m_c, bypassing);
    xcb_change_window_attributes(m_c, bypassing, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_map_window(m_c, bypassing);
    for (xcb_window_t w : {managed, bypassing})
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
    sync();
    m_desktop->postClose(managed);
    m_desktop->postClose(bypassing);

    std::vector<xcb_window_t> asked;
    QElapsedTimer waited;
    waited.start();
    while (asked.empty() && waited.elapsed() < 5000) {
        sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == protocols && message->data.data32[0] == deleteWindow)
                    asked.push_back(message->window);
            }
            free(event);
        }
    }
    xcb_delete_property(m_c, m_root, netSupported);
    sync();
    EXPECT_EQ(asked, std::vector<xcb_window_t>{bypassing});
}

TEST_F(DesktopTest, PointerKeyboardAndScreenSaver) {
    xcb_warp_pointer(m_c, XCB_NONE, m_root, 0, 0, 0, 0, 321, 123);
    sync();
    LinuxInput input(*m_x);
    QPoint pos;
    ASSERT_TRUE(input.pointerPos(pos));
    EXPECT_EQ(pos, QPoint(321, 123));
    EXPECT_EQ(input.asyncKeyState(platform::kVirtualKeySpace), 0) << "nobody presses the space bar";
    EXPECT_EQ(input.asyncKeyState('A'), 0);

    LinuxScreenSaver saver(*m_x);
    ASSERT_TRUE(saver.setActive(false));
    xcb_get_screen_saver_reply_t* off = xcb_get_screen_saver_reply(m_c, xcb_get_screen_saver(m_c), nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->timeout, 0);
    free(off);
    ASSERT_TRUE(saver.setActive(true));
    xcb_get_screen_saver_reply_t* on = xcb_get_screen_saver_reply(m_c, xcb_get_screen_saver(m_c), nullptr);
    ASSERT_NE(on, nullptr);
    EXPECT_GT(on->timeout, 0) << "the server's default again";
    free(on);
    EXPECT_TRUE(saver.setRunning(true));
    EXPECT_TRUE(saver.running());
}

}  // namespace
}  // namespace hosttest
