/*
 * Answers the platform layer's questions about the X display's windows and acts on them. Lists,
 * titles, owners and classes come from the event-fed WindowTree when it knows the window;
 * otherwise one direct X request is made, after which the events queued meanwhile are handed to
 * the tree. The program's own Qt forms are known by the handles handleOf recorded and are answered
 * from Qt. The companion's window is known by its handle outside the 32-bit range. Closing and
 * raising go to the window manager as _NET_ requests when its _NET_SUPPORTED lists them; otherwise
 * a close is sent to the window as WM_DELETE_WINDOW.
 */
#include "platform/linux/LinuxDesktop.h"

#include "platform/linux/XConnection.h"
#include "runtime/Form.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace linuxbackend {

using platform::WindowHandle;

namespace {

// X window ids are 32-bit and nonzero, so 0 and any larger handle fail here; kCompanionWindow
// (UINT32_MAX + 1) is one such larger handle.
bool isWindowId(WindowHandle window) { return window > 0 && window <= WindowHandle(UINT32_MAX); }

// The source of a request to the window manager: a pager or similar tool asks, not the application.
constexpr uint32_t kSourcePager = 2;

// The title under which the program looks for the system's shutdown dialog.
const QString kShutdownDialogTitle = QStringLiteral("Shut Down Windows");

// The class names (the second part of WM_CLASS) of the programs that show a desktop's leave dialog,
// as their Debian 12 packages set them: xfce4-session, lxqt-session's lxqt-leave, mate-session-manager.
constexpr std::array<std::string_view, 3> kLeaveDialogClasses{"Xfce4-session", "lxqt-leave", "Mate-session"};

// The class name of a WM_CLASS value ("instance\0class\0").
std::string_view className(const QByteArray& wmClass) {
    // A value with no zero byte has no class part and gives an empty view.
    const qsizetype end = wmClass.indexOf('\0');
    if (end < 0) return {};
    // For "xfce4-session\0Xfce4-session\0" the first zero is at 13, so the rest starts at 14 and
    // stops at the next zero: "Xfce4-session".
    const std::string_view rest(wmClass.constData() + end + 1, std::size_t(wmClass.size() - end - 1));
    return rest.substr(0, rest.find('\0'));
}

}  // namespace

LinuxDesktop::LinuxDesktop(XConnection& x) : m_x(x), m_tree(x) {}

// 0 stands for no window while the display is not open.
WindowHandle LinuxDesktop::desktopWindow() { return m_x.isOpen() ? m_x.root() : 0; }

std::vector<WindowHandle> LinuxDesktop::topLevelWindows() {
    std::vector<WindowHandle> windows = xTopLevelWindows();
    // Last, so that a real window of the same title, higher up, is found first.
    if (!m_companionTitle.isEmpty()) windows.push_back(kCompanionWindow);
    return windows;
}

std::vector<WindowHandle> LinuxDesktop::xTopLevelWindows() {
    if (!m_x.isOpen()) return {};
    // The tree is brought up to date before it is read; between calls the answer stays that of the
    // last look.
    m_tree.update();
    std::vector<WindowHandle> windows;
    if (const auto& stacking = m_tree.clientStacking()) {
        // Reversed so the highest window comes first, the order topLevelWindows relies on when it
        // puts the companion last.
        windows.assign(stacking->rbegin(), stacking->rend());
    } else {
        // No window manager keeps the list: the root's children are the top-level windows.
        const std::vector<xcb_window_t> children = m_tree.children(m_x.root());
        windows.assign(children.begin(), children.end());
    }
    return windows;
}

std::vector<WindowHandle> LinuxDesktop::childWindows(WindowHandle parent) {
    if (!m_x.isOpen() || !isWindowId(parent)) return {};
    m_tree.update();
    const std::vector<xcb_window_t> descendants = m_tree.descendants(xcb_window_t(parent));
    return std::vector<WindowHandle>(descendants.begin(), descendants.end());
}

bool LinuxDesktop::isWindow(WindowHandle window) {
    // Own forms and the companion count as windows without asking X.
    if (ownForm(window) || isCompanion(window)) return true;
    if (!m_x.isOpen() || !isWindowId(window)) return false;
    if (m_tree.knows(xcb_window_t(window))) return true;
    // For a window the tree does not know, X is asked for its attributes: a reply means the window
    // exists, and an error leaves the reply null.
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        m_x.connection(), xcb_get_window_attributes(m_x.connection(), xcb_window_t(window)), nullptr);
    std::free(reply);
    // The round trip may have queued X events; they go to the tree now, as after every direct
    // request below, so the tree misses no change.
    m_tree.absorbQueuedEvents();
    return reply != nullptr;
}

QByteArray LinuxDesktop::uncachedProperty(WindowHandle window, xcb_atom_t property, xcb_atom_t type) {
    if (!isWindow(window)) return {};
    xcb_connection_t* c = m_x.connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window), property, type, 0, XConnection::kTitleMax_words), nullptr);
    const QByteArray bytes = reply && reply->type == type ? XConnection::value(reply) : QByteArray();
    std::free(reply);
    m_tree.absorbQueuedEvents();
    return bytes;
}

QString LinuxDesktop::title(WindowHandle window) {
    // The order matters: own forms and the companion come before any X lookup, and the
    // leave-dialog test comes before the tree's title, so such a dialog reads as the shutdown
    // dialog.
    if (QWidget* form = ownForm(window)) return form->windowTitle();
    if (isCompanion(window)) return m_companionTitle;
    if (!isWindowId(window)) return {};
    if (isLeaveDialog(window)) return kShutdownDialogTitle;
    if (const std::optional<QString> known = m_tree.title(xcb_window_t(window))) return *known;
    if (!isWindow(window)) return {};
    xcb_connection_t* c = m_x.connection();
    const auto w = xcb_window_t(window);
    // Both requests are sent before either reply is awaited, so the two cost one round trip; both
    // replies then go to XConnection::title.
    const xcb_get_property_cookie_t netName = xcb_get_property(
        c, 0, w, m_x.atom(XConnection::NetWmName), m_x.atom(XConnection::Utf8String), 0, XConnection::kTitleMax_words);
    const xcb_get_property_cookie_t name =
        xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, XConnection::kTitleMax_words);
    xcb_get_property_reply_t* netNameReply = xcb_get_property_reply(c, netName, nullptr);
    xcb_get_property_reply_t* nameReply = xcb_get_property_reply(c, name, nullptr);
    const QString title = XConnection::title(netNameReply, nameReply);
    std::free(netNameReply);
    std::free(nameReply);
    m_tree.absorbQueuedEvents();
    return title;
}

WindowHandle LinuxDesktop::owner(WindowHandle window) {
    // An own form has no owner here, and neither has a handle that is no X window.
    if (ownForm(window) || !isWindowId(window)) return 0;
    if (m_tree.knows(xcb_window_t(window))) return m_tree.owner(xcb_window_t(window));
    const QByteArray bytes = uncachedProperty(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    // WM_TRANSIENT_FOR holds one window id, so fewer than four bytes means no owner.
    if (bytes.size() < int(sizeof(uint32_t))) return 0;
    const uint32_t owner = *reinterpret_cast<const uint32_t*>(bytes.constData());
    // A window transient for the root belongs to no other window, so it gets 0.
    return owner == m_x.root() ? 0 : WindowHandle(owner);
}

QByteArray LinuxDesktop::windowClass(WindowHandle window) {
    if (!isWindowId(window)) return {};
    if (m_tree.knows(xcb_window_t(window))) return m_tree.windowClass(xcb_window_t(window));
    return uncachedProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
}

bool LinuxDesktop::isLeaveDialog(WindowHandle window) {
    const std::string_view name = className(windowClass(window));
    // Only a class listed in kLeaveDialogClasses costs the extra look at the map state; an empty
    // or unknown class stops here.
    if (name.empty() ||
        std::find(kLeaveDialogClasses.begin(), kLeaveDialogClasses.end(), name) == kLeaveDialogClasses.end())
        return false;
    return isViewable(window);
}

bool LinuxDesktop::bypassesWindowManager(WindowHandle window) {
    xcb_connection_t* c = m_x.connection();
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr);
    // No reply, as for a window already gone, counts as not bypassing the manager.
    const bool bypasses = reply && reply->override_redirect;
    std::free(reply);
    m_tree.absorbQueuedEvents();
    return bypasses;
}

// Asked only of a window whose class is a leave dialog's, so a look costs a round trip only while
// such a program runs.
bool LinuxDesktop::isViewable(WindowHandle window) {
    xcb_connection_t* c = m_x.connection();
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr);
    // Viewable means the window and all its ancestors are mapped, which the same programs'
    // unmapped leaders are not.
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    m_tree.absorbQueuedEvents();
    return viewable;
}

bool LinuxDesktop::wakeOnChange(std::function<void()> wake) { return m_tree.wakeOnChange(std::move(wake)); }

// X has no disabled state for a window; no window is disabled.
bool LinuxDesktop::isDisabled(WindowHandle) { return false; }

bool LinuxDesktop::supports(xcb_atom_t request) {
    xcb_connection_t* c = m_x.connection();
    // The root's _NET_SUPPORTED is read again on each call, up to 4096 atoms; a request not in
    // that list gives false.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, m_x.root(), m_x.atom(XConnection::NetSupported), XCB_ATOM_ATOM, 0, 4096), nullptr);
    const std::vector<uint32_t> atoms = XConnection::items32(reply);
    std::free(reply);
    return std::find(atoms.begin(), atoms.end(), request) != atoms.end();
}

void LinuxDesktop::postClose(WindowHandle window) {
    if (QWidget* form = ownForm(window)) {
        // A posted message: the form handles it when the program next looks at its queue.
        QMetaObject::invokeMethod(
            form, [form] { form->close(); }, Qt::QueuedConnection);
        return;
    }
    // The companion's handle fails isWindowId, so a close posted to it is dropped here.
    if (!isWindowId(window) || !isWindow(window)) return;
    xcb_connection_t* c = m_x.connection();
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    // A window that passes the window manager by (override-redirect, as LXQt's leave dialog) is
    // asked by itself; any other through the window manager where it offers that.
    if (!bypassesWindowManager(window) && supports(m_x.atom(XConnection::NetCloseWindow))) {
        event.type = m_x.atom(XConnection::NetCloseWindow);
        // Data words: the timestamp first, then the source of the request (a pager).
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = kSourcePager;
        // Sent to the root with the substructure masks, which is where the window manager takes
        // such requests.
        xcb_send_event(c, 0, m_x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        event.type = m_x.atom(XConnection::WmProtocols);
        // WM_DELETE_WINDOW inside WM_PROTOCOLS, sent to the window itself with an empty event
        // mask, so it goes to the client that made the window.
        event.data.data32[0] = m_x.atom(XConnection::WmDeleteWindow);
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    // No reply follows, so nothing else would push the request out; it is flushed here.
    xcb_flush(c);
    m_tree.absorbQueuedEvents();
}

QWidget* LinuxDesktop::ownForm(WindowHandle window) {
    const auto it = m_forms.find(window);
    // A destroyed form leaves a null QPointer, so its handle stops counting as the program's own.
    return it == m_forms.end() ? nullptr : it->second.data();
}

WindowHandle LinuxDesktop::handleOf(QWidget* form) {
    if (!form) return 0;
    // winId() makes the native window if the form has none yet; the handle is remembered so that
    // later calls know it as an own form.
    const auto handle = WindowHandle(form->winId());
    m_forms[handle] = form;
    return handle;
}

void LinuxDesktop::setTopMost(QWidget* form, bool topMost) {
    if (!form) return;
    // Changing a window flag hides a shown widget, so the form is shown again;
    // WA_ShowWithoutActivating keeps that show from taking the focus.
    form->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->show();
    if (!topMost) return;
    form->raise();
    restackAbove(form);
}

bool LinuxDesktop::setLayered(QWidget* form, int alpha) {
    if (!form) return false;
    // 300 becomes 255 (opaque) and -5 becomes 0; 128 gives an opacity of about 0.50.
    alpha = std::clamp(alpha, 0, 255);
    form->setWindowOpacity(alpha / 255.0);
    // A runtime form is also handed the 0–255 value itself.
    if (auto* f = qobject_cast<rt::Form*>(form)) f->setOpacity(alpha);
    return true;
}

void LinuxDesktop::bringToTop(QWidget* form) {
    if (!form) return;
    form->raise();
    restackAbove(form);
}

void LinuxDesktop::restackAbove(QWidget* form) {
    // Nothing is sent for a hidden form, or when the manager does not list _NET_RESTACK_WINDOW.
    if (!m_x.isOpen() || !form->isVisible() || !supports(m_x.atom(XConnection::NetRestackWindow))) return;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(form->winId());
    event.type = m_x.atom(XConnection::NetRestackWindow);
    // Data words: the source, the sibling, then the stack mode.
    event.data.data32[0] = kSourcePager;
    event.data.data32[1] = XCB_NONE;  // no sibling: above every window of its layer
    event.data.data32[2] = XCB_STACK_MODE_ABOVE;
    xcb_connection_t* c = m_x.connection();
    xcb_send_event(c, 0, m_x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

int LinuxDesktop::screenWidthPx() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Only the primary screen is measured, in Qt's logical pixels; with no screen the result is 0.
    return screen ? screen->geometry().width() : 0;
}

int LinuxDesktop::screenHeightPx() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

}  // namespace linuxbackend
