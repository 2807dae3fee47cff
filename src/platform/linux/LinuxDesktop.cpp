#include "platform/linux/LinuxDesktop.h"

#include "platform/linux/XConnection.h"
#include "runtime/Form.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace linuxbackend {

using platform::WindowHandle;

namespace {

constexpr uint32_t kTitleMax_words = 1024;

// Children of each window, asked for in one batch; empty lists for windows that are gone.
std::vector<std::vector<WindowHandle>> queryTrees(xcb_connection_t* c, const std::vector<WindowHandle>& windows) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (WindowHandle w : windows) cookies.push_back(xcb_query_tree(c, xcb_window_t(w)));
    std::vector<std::vector<WindowHandle>> children(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, cookies[i], nullptr);
        if (!reply) continue;
        const xcb_window_t* list = xcb_query_tree_children(reply);
        // The server lists bottom first; windows are walked from the top.
        for (int n = xcb_query_tree_children_length(reply); n > 0; --n) children[i].push_back(list[n - 1]);
        std::free(reply);
    }
    return children;
}

void appendDepthFirst(WindowHandle window, const std::map<WindowHandle, std::vector<WindowHandle>>& tree,
                      std::vector<WindowHandle>& out) {
    const auto it = tree.find(window);
    if (it == tree.end()) return;
    for (WindowHandle child : it->second) {
        out.push_back(child);
        appendDepthFirst(child, tree, out);
    }
}

}  // namespace

LinuxDesktop::LinuxDesktop(XConnection& x) : m_x(x) {}

WindowHandle LinuxDesktop::desktopWindow() { return m_x.isOpen() ? m_x.root() : 0; }

std::vector<WindowHandle> LinuxDesktop::topLevelWindows() {
    if (!m_x.isOpen()) return {};
    xcb_connection_t* c = m_x.connection();
    std::vector<WindowHandle> windows;
    xcb_get_property_reply_t* stacking =
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, m_x.root(), m_x.atom(XConnection::NetClientListStacking),
                                                XCB_ATOM_WINDOW, 0, UINT32_MAX / 4),
                               nullptr);
    if (stacking && stacking->type == XCB_ATOM_WINDOW) {
        const std::vector<uint32_t> list = XConnection::items32(stacking);
        windows.assign(list.rbegin(), list.rend());
    } else {
        // No window manager keeps the list: the root's children are the top-level windows.
        windows = queryTrees(c, {WindowHandle(m_x.root())}).front();
    }
    std::free(stacking);
    m_batch = fetchFacts(windows);
    m_batchAge.start();
    return windows;
}

std::map<WindowHandle, LinuxDesktop::Facts> LinuxDesktop::fetchFacts(const std::vector<WindowHandle>& windows) {
    xcb_connection_t* c = m_x.connection();
    struct Cookies {
        xcb_get_property_cookie_t netName, name, transient;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    for (WindowHandle w : windows) {
        const auto window = xcb_window_t(w);
        cookies.push_back(
            {xcb_get_property(c, 0, window, m_x.atom(XConnection::NetWmName), m_x.atom(XConnection::Utf8String), 0,
                              kTitleMax_words),
             xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, kTitleMax_words),
             xcb_get_property(c, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1)});
    }
    std::map<WindowHandle, Facts> facts;
    for (size_t i = 0; i < windows.size(); ++i) {
        xcb_get_property_reply_t* netName = xcb_get_property_reply(c, cookies[i].netName, nullptr);
        xcb_get_property_reply_t* name = xcb_get_property_reply(c, cookies[i].name, nullptr);
        xcb_get_property_reply_t* transient = xcb_get_property_reply(c, cookies[i].transient, nullptr);
        Facts f;
        const QByteArray utf8 = XConnection::value(netName);
        if (!utf8.isEmpty()) {
            f.title = QString::fromUtf8(utf8);
        } else if (name && name->type == XCB_ATOM_STRING) {
            f.title = QString::fromLatin1(XConnection::value(name));
        } else {
            f.title = QString::fromUtf8(XConnection::value(name));
        }
        const std::vector<uint32_t> owner = XConnection::items32(transient);
        if (!owner.empty() && owner.front() != m_x.root()) f.owner = owner.front();
        facts[windows[i]] = f;
        std::free(netName);
        std::free(name);
        std::free(transient);
    }
    return facts;
}

const LinuxDesktop::Facts* LinuxDesktop::freshFacts(WindowHandle window) {
    if (!m_x.isOpen()) return nullptr;
    if (!m_batchAge.isValid() || m_batchAge.elapsed() >= m_batchFresh_ms) m_batch.clear();
    auto it = m_batch.find(window);
    if (it == m_batch.end()) {
        if (!isWindow(window)) return nullptr;
        it = m_batch.insert_or_assign(window, fetchFacts({window})[window]).first;
    }
    return &it->second;
}

std::vector<WindowHandle> LinuxDesktop::childWindows(WindowHandle parent) {
    if (!m_x.isOpen() || parent == 0) return {};
    // One batch of tree queries per level of the window tree.
    std::map<WindowHandle, std::vector<WindowHandle>> tree;
    std::vector<WindowHandle> level{parent};
    while (!level.empty()) {
        const std::vector<std::vector<WindowHandle>> children = queryTrees(m_x.connection(), level);
        std::vector<WindowHandle> next;
        for (size_t i = 0; i < level.size(); ++i) {
            tree[level[i]] = children[i];
            next.insert(next.end(), children[i].begin(), children[i].end());
        }
        level = std::move(next);
    }
    std::vector<WindowHandle> out;
    appendDepthFirst(parent, tree, out);
    return out;
}

bool LinuxDesktop::isWindow(WindowHandle window) {
    if (ownForm(window)) return true;
    if (!m_x.isOpen() || window <= 0 || window > WindowHandle(UINT32_MAX)) return false;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        m_x.connection(), xcb_get_window_attributes(m_x.connection(), xcb_window_t(window)), nullptr);
    std::free(reply);
    return reply != nullptr;
}

QString LinuxDesktop::title(WindowHandle window) {
    if (QWidget* form = ownForm(window)) return form->windowTitle();
    const Facts* f = freshFacts(window);
    return f ? f->title : QString();
}

WindowHandle LinuxDesktop::owner(WindowHandle window) {
    if (ownForm(window)) return 0;
    const Facts* f = freshFacts(window);
    return f ? f->owner : 0;
}

// X has no disabled state for a window; no window is disabled.
bool LinuxDesktop::isDisabled(WindowHandle) { return false; }

bool LinuxDesktop::supportsNetClose() {
    xcb_connection_t* c = m_x.connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, m_x.root(), m_x.atom(XConnection::NetSupported), XCB_ATOM_ATOM, 0, 4096), nullptr);
    const std::vector<uint32_t> atoms = XConnection::items32(reply);
    std::free(reply);
    return std::find(atoms.begin(), atoms.end(), m_x.atom(XConnection::NetCloseWindow)) != atoms.end();
}

void LinuxDesktop::postClose(WindowHandle window) {
    if (QWidget* form = ownForm(window)) {
        // A posted message: the form handles it when the program next looks at its queue.
        QMetaObject::invokeMethod(
            form, [form] { form->close(); }, Qt::QueuedConnection);
        return;
    }
    if (!isWindow(window)) return;
    xcb_connection_t* c = m_x.connection();
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    if (supportsNetClose()) {
        event.type = m_x.atom(XConnection::NetCloseWindow);
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = 2;  // a pager or similar tool asks, not the application itself
        xcb_send_event(c, 0, m_x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        event.type = m_x.atom(XConnection::WmProtocols);
        event.data.data32[0] = m_x.atom(XConnection::WmDeleteWindow);
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
}

QWidget* LinuxDesktop::ownForm(WindowHandle window) {
    const auto it = m_forms.find(window);
    return it == m_forms.end() ? nullptr : it->second.data();
}

WindowHandle LinuxDesktop::handleOf(QWidget* form) {
    if (!form) return 0;
    const auto handle = WindowHandle(form->winId());
    m_forms[handle] = form;
    return handle;
}

void LinuxDesktop::setTopMost(QWidget* form, bool topMost) {
    if (!form) return;
    form->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->show();
    if (topMost) form->raise();
}

bool LinuxDesktop::setLayered(QWidget* form, int alpha) {
    if (!form) return false;
    alpha = std::clamp(alpha, 0, 255);
    form->setWindowOpacity(alpha / 255.0);
    if (auto* f = qobject_cast<rt::Form*>(form)) f->setOpacity(alpha);
    return true;
}

void LinuxDesktop::bringToTop(QWidget* form) {
    if (form) form->raise();
}

int LinuxDesktop::screenWidthPx() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int LinuxDesktop::screenHeightPx() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

}  // namespace linuxbackend
