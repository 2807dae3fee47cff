/*
 * Mirrors the X window tree in a map of nodes keyed by window, filled by pipelined requests and
 * kept current from substructure and property events. Events only mark nodes stale and queue them;
 * update drains events, asks again for what is stale level by level, and drops windows no parent
 * lists any more. The depth-first order of all descendants is cached per top-level subtree and
 * rebuilt only where something changed, and title lookups that walk that order take nodes from it
 * without a search. Each reply wait is followed by absorbQueuedEvents, since the socket notifier
 * cannot see events xcb queued meanwhile.
 */
#include "platform/linux/WindowTree.h"

#include "platform/linux/XConnection.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>

namespace linuxbackend {

namespace {

// Set on the root and on each newly seen child: substructure events report children created,
// destroyed, reparented, restacked or configured; property events report title, class,
// transient-for and the root's stacking list.
constexpr uint32_t kWatchedEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
constexpr uint8_t kEventTypeMask = 0x7f;  // the high bit only says the event was sent by a client
// Longest parent chain subtreeChanged follows before it gives up and marks the whole order for
// rebuilding.
constexpr int kDeepest = 256;

// Both title requests of one window, sent together so that their replies need one round trip.
struct TitleCookies {
    xcb_get_property_cookie_t netName, name;
};

// Asks for _NET_WM_NAME as UTF8_STRING and WM_NAME of any type, each up to kTitleMax_words;
// XConnection::title combines the two replies.
TitleCookies askTitle(XConnection& x, xcb_window_t window) {
    xcb_connection_t* c = x.connection();
    return {
        xcb_get_property(c, 0, window, x.atom(XConnection::NetWmName), x.atom(XConnection::Utf8String), 0,
                         XConnection::kTitleMax_words),
        xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, XConnection::kTitleMax_words)};
}

// Waits for both replies; a failed request gives a null reply, which is passed on as is and freed
// by std::free, which accepts null.
QString takeTitle(XConnection& x, const TitleCookies& cookies) {
    xcb_connection_t* c = x.connection();
    xcb_get_property_reply_t* netName = xcb_get_property_reply(c, cookies.netName, nullptr);
    xcb_get_property_reply_t* name = xcb_get_property_reply(c, cookies.name, nullptr);
    const QString title = XConnection::title(netName, name);
    std::free(netName);
    std::free(name);
    return title;
}

}  // namespace

WindowTree::WindowTree(XConnection& x) : m_x(x) {}

WindowTree::~WindowTree() = default;

// Null for an unknown window. The pointer stays valid across insertions into the unordered_map,
// but not once that node is erased.
WindowTree::Node* WindowTree::node(xcb_window_t window) {
    const auto it = m_nodes.find(window);
    return it == m_nodes.end() ? nullptr : &it->second;
}

// On the first look the root is registered with every flag stale, so fetchStale asks for the whole
// tree. Each look then drains events, fetches what is stale, sweeps orphans, and clears the flag
// wakeOnChange checks.
void WindowTree::update() {
    if (!m_x.isOpen()) return;
    if (!m_built) {
        m_built = true;
        const xcb_window_t root = m_x.root();
        // Watched before it is asked for: whatever changes after the answer comes as an event.
        xcb_change_window_attributes(m_x.connection(), root, XCB_CW_EVENT_MASK, &kWatchedEvents);
        // A fresh Node has all four stale flags set.
        m_nodes[root] = Node{};
        m_stale.push_back(root);
        startListening();
    }
    readEvents();
    fetchStale();
    // After the fetch, so that a window moved to another parent is already found in its new
    // parent's list.
    sweepOrphans();
    m_changedSinceLook = false;
}

void WindowTree::startListening() {
    // Without an event loop (a tool that only looks) events are read at each look.
    if (!QCoreApplication::instance()) return;
    // The notifier watches xcb's socket; only events still in the socket wake it.
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_x.connection()), QSocketNotifier::Read);
    // The notifier is also the context object, so the connection ends with it when the tree is
    // destroyed.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
}

void WindowTree::readEvents() {
    xcb_connection_t* c = m_x.connection();
    // Reads the socket without blocking and stops at null when nothing is pending; events are
    // malloc'd by xcb, hence std::free.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        apply(event);
        std::free(event);
    }
    // A connection that broke stays readable; the notifier would fire without end.
    if (xcb_connection_has_error(c) && m_notifier) m_notifier->setEnabled(false);
}

// Does not read the socket: takes only the events xcb queued while waiting for a reply.
void WindowTree::absorbQueuedEvents() {
    if (!m_built || !m_x.isOpen()) return;
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_x.connection())) {
        apply(event);
        std::free(event);
    }
}

// The callback is moved out and cleared before it runs, so it fires once and may itself call
// wakeOnChange to set a new one.
void WindowTree::changed() {
    m_changedSinceLook = true;
    if (!m_wake) return;
    const std::function<void()> wake = std::move(m_wake);
    m_wake = nullptr;
    wake();
}

// Events are read first, so a change that came since the last look gives false instead of a wait;
// without a notifier nothing would read events to call wake, so false as well.
bool WindowTree::wakeOnChange(std::function<void()> wake) {
    if (!m_built || !m_notifier || !m_x.isOpen()) return false;
    readEvents();
    if (m_changedSinceLook) return false;
    m_wake = std::move(wake);
    return true;
}

void WindowTree::apply(const xcb_generic_event_t* event) {
    // Queues the parent for a new query_tree once, however many events name it; an unknown parent
    // is ignored.
    const auto markChildren = [this](xcb_window_t parent) {
        Node* n = node(parent);
        if (!n) return;
        if (!n->childrenStale) {
            n->childrenStale = true;
            m_stale.push_back(parent);
        }
        changed();
    };
    switch (event->response_type & kEventTypeMask) {
        case XCB_CREATE_NOTIFY:
            // The new child is found when the parent's list is asked for again.
            markChildren(reinterpret_cast<const xcb_create_notify_event_t*>(event)->parent);
            break;
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
            // forget drops the window's whole known subtree.
            if (knows(window)) forget(window);
            break;
        }
        case XCB_REPARENT_NOTIFY:
            // Comes from the old parent and from the new one; each is asked again.
            markChildren(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->event);
            break;
        case XCB_CIRCULATE_NOTIFY:
            markChildren(reinterpret_cast<const xcb_circulate_notify_event_t*>(event)->event);
            break;
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            const Node* parent = node(e->event);
            // Skips events about the watched window itself, unknown parents, and parents already
            // due for a new query.
            if (e->event == e->window || !parent || parent->childrenStale) break;
            // Moved or resized in place is no change; only a new place among the siblings is.
            const auto& children = parent->children;
            const auto it = std::find(children.begin(), children.end(), e->window);
            // The sibling right below in the topmost-first list, or XCB_NONE for the bottom one.
            // Example: children {A, B, C} and B configured with above_sibling C: B still sits
            // right above C, no change; above_sibling NONE means B went to the bottom, and the
            // parent is asked again.
            const xcb_window_t below = it == children.end() || it + 1 == children.end() ? XCB_NONE : *(it + 1);
            if (it == children.end() || below != e->above_sibling) markChildren(e->event);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            Node* n = node(e->window);
            if (!n) break;
            // A title change is fetched at the next look and counts as a change for wakeOnChange.
            if (e->atom == m_x.atom(XConnection::NetWmName) || e->atom == XCB_ATOM_WM_NAME) {
                if (!n->titleStale) {
                    n->titleStale = true;
                    m_stale.push_back(e->window);
                }
                changed();
            } else if (e->atom == XCB_ATOM_WM_TRANSIENT_FOR) {
                // Only marked: owner() asks for it on demand, and nobody is woken.
                n->ownerStale = true;
            } else if (e->atom == XCB_ATOM_WM_CLASS) {
                if (!n->classStale) {
                    n->classStale = true;
                    m_stale.push_back(e->window);
                }
                changed();
            } else if (e->window == m_x.root() && e->atom == m_x.atom(XConnection::NetClientListStacking)) {
                // Asked for again only at the next clientStacking call.
                m_stackingStale = true;
            }
            break;
        }
        case XCB_MAP_NOTIFY:
            // A window that shows now may be one the watcher looks for (a desktop's leave dialog
            // is made first and shown later).
            changed();
            break;
        default:
            // Unmap, gravity, and the errors of requests for windows that went meanwhile.
            break;
    }
}

// Walks up to the top-level ancestor and marks only that segment for rebuilding; a chain that
// cannot be followed marks the whole order.
void WindowTree::subtreeChanged(xcb_window_t window) {
    m_orderStale = true;
    const xcb_window_t root = m_x.root();
    xcb_window_t w = window;
    // A window tree is shallow; a longer chain can only be a parent link not yet made right.
    for (int depth = 0; w != root; ++depth) {
        const Node* n = node(w);
        if (!n || depth > kDeepest) {
            m_orderWhole = true;
            return;
        }
        if (n->parent == root) {
            m_changedTops.insert(w);
            return;
        }
        w = n->parent;
    }
}

// Removes the window and every known descendant and unlinks it from its parent. Entries of
// m_orderNodes may now dangle, so the title cursor is off until the order is rebuilt.
void WindowTree::forget(xcb_window_t window) {
    Node* n = node(window);
    if (!n) return;
    // Before any erasure, since the walk up needs this window's parent link.
    subtreeChanged(window);
    m_cursorValid = false;
    if (Node* parent = node(n->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    std::vector<xcb_window_t> doomed{window};
    // Indexes rather than iterators, since push_back may reallocate the list being walked.
    for (size_t i = 0; i < doomed.size(); ++i) {
        const auto it = m_nodes.find(doomed[i]);
        if (it == m_nodes.end()) continue;
        // A child that moved to another parent meanwhile is not part of this subtree any more.
        for (xcb_window_t child : it->second.children) {
            const Node* c = node(child);
            if (c && c->parent == doomed[i]) doomed.push_back(child);
        }
        m_nodes.erase(it);
    }
    changed();
}

// Each pass swaps out the queue and removes duplicates, sends every request of the pass before
// waiting for any reply, then applies the replies; children first seen go on the queue for the
// next pass.
void WindowTree::fetchStale() {
    xcb_connection_t* c = m_x.connection();
    // One round of pipelined requests per level of newly seen windows.
    while (!m_stale.empty()) {
        std::vector<xcb_window_t> stale;
        stale.swap(m_stale);
        std::sort(stale.begin(), stale.end());
        stale.erase(std::unique(stale.begin(), stale.end()), stale.end());

        struct Asked {
            xcb_window_t window;
            bool tree, title, windowClass;
            xcb_query_tree_cookie_t treeCookie;
            TitleCookies titleCookies;
            xcb_get_property_cookie_t classCookie;
        };
        std::vector<Asked> asked;
        asked.reserve(stale.size());
        for (xcb_window_t w : stale) {
            const Node* n = node(w);
            // Skips windows forgotten since they were queued, and those whose flags were cleared
            // meanwhile, such as by title().
            if (!n || (!n->childrenStale && !n->titleStale && !n->classStale)) continue;
            // The class goes with the title: the watcher reads both of every window it looks at.
            Asked a{w, n->childrenStale, n->titleStale, n->classStale, {}, {}, {}};
            if (a.tree) a.treeCookie = xcb_query_tree(c, w);
            if (a.title) a.titleCookies = askTitle(m_x, w);
            if (a.windowClass)
                a.classCookie =
                    xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, XConnection::kTitleMax_words);
            asked.push_back(a);
        }
        for (const Asked& a : asked) {
            // Replies are taken in sending order; handling an earlier reply may forget this
            // window, so its node is looked up after the waits.
            xcb_query_tree_reply_t* tree = a.tree ? xcb_query_tree_reply(c, a.treeCookie, nullptr) : nullptr;
            const QString title = a.title ? takeTitle(m_x, a.titleCookies) : QString();
            xcb_get_property_reply_t* classReply =
                a.windowClass ? xcb_get_property_reply(c, a.classCookie, nullptr) : nullptr;
            const QByteArray windowClass = XConnection::value(classReply);
            std::free(classReply);
            Node* n = node(a.window);
            // Forgotten meanwhile: the tree reply is freed unused.
            if (!n) {
                std::free(tree);
                continue;
            }
            if (a.title) {
                n->title = title;
                n->titleStale = false;
            }
            if (a.windowClass) {
                n->windowClass = windowClass;
                n->classStale = false;
            }
            if (!a.tree) continue;
            if (!tree) {
                // Gone before it could be asked; its destruction may still be on its way.
                forget(a.window);
                continue;
            }
            std::vector<xcb_window_t> children;
            const xcb_window_t* list = xcb_query_tree_children(tree);
            // The server lists bottom first.
            for (int i = xcb_query_tree_children_length(tree); i > 0; --i) children.push_back(list[i - 1]);
            std::free(tree);
            for (xcb_window_t child : children) {
                // A known window listed here was reparented: only its parent link is set, its
                // subtree is kept.
                if (Node* known = node(child)) {
                    known->parent = a.window;
                    continue;
                }
                // The watch request goes out before this child's own requests of the next pass, as
                // with the root.
                xcb_change_window_attributes(c, child, XCB_CW_EVENT_MASK, &kWatchedEvents);
                Node fresh;
                fresh.parent = a.window;
                m_nodes.emplace(child, std::move(fresh));
                m_stale.push_back(child);
            }
            n = node(a.window);  // the insertions may have rehashed; nodes stay put, but look again
            // A child missing from the new list may have moved elsewhere; sweepOrphans forgets it
            // only if no parent lists it after the fetch.
            for (xcb_window_t old : n->children)
                if (std::find(children.begin(), children.end(), old) == children.end()) m_orphans.push_back(old);
            n->children = std::move(children);
            n->childrenStale = false;
            subtreeChanged(a.window);
        }
        // The reply waits may have queued events; applying them may queue more stale nodes for
        // another pass, and readEvents takes what reached the socket.
        absorbQueuedEvents();
        readEvents();
    }
}

// A window is forgotten only if its node's parent link does not lead to a list that contains it.
void WindowTree::sweepOrphans() {
    std::vector<xcb_window_t> orphans;
    orphans.swap(m_orphans);
    for (xcb_window_t window : orphans) {
        const Node* n = node(window);
        if (!n) continue;
        const Node* parent = node(n->parent);
        if (!parent || std::find(parent->children.begin(), parent->children.end(), window) == parent->children.end())
            forget(window);
    }
}

// Iterative depth-first walk with a stack of node and next child index, so a deep tree cannot
// exhaust the call stack. An unknown child is listed with a null node and not entered. Example:
// top with children A (child A1) and B gives A, A1, B.
void WindowTree::appendBelow(const Node* top, std::vector<xcb_window_t>& order, std::vector<Node*>& nodes) {
    std::vector<std::pair<const Node*, size_t>> path{{top, 0}};
    while (!path.empty()) {
        auto& [parent, next] = path.back();
        if (next == parent->children.size()) {
            path.pop_back();
            continue;
        }
        // next is advanced before emplace_back, which may reallocate the stack and leave the
        // binding dangling.
        const xcb_window_t child = parent->children[next++];
        Node* n = node(child);
        order.push_back(child);
        nodes.push_back(n);
        if (n) path.emplace_back(n, 0);
    }
}

// A top-level window's segment is copied from the old order when its node is known, it had a
// segment, and nothing marked it changed; otherwise it is walked anew. Example: T1 with old
// segment begin 0, length 3, and T2 changed: T1, old entries 1 and 2, then a fresh walk under T2.
void WindowTree::rebuildOrder() {
    std::vector<xcb_window_t> order;
    std::vector<Node*> nodes;
    order.reserve(m_order.size());
    nodes.reserve(m_order.size());
    std::unordered_map<xcb_window_t, Segment> segments;
    if (const Node* root = node(m_x.root())) {
        for (xcb_window_t top : root->children) {
            Node* n = node(top);
            const size_t begin = order.size();
            order.push_back(top);
            nodes.push_back(n);
            const auto old = m_segments.find(top);
            if (n && !m_orderWhole && old != m_segments.end() && !m_changedTops.count(top)) {
                const auto from = std::ptrdiff_t(old->second.begin + 1);
                const auto to = std::ptrdiff_t(old->second.begin + old->second.length);
                order.insert(order.end(), m_order.begin() + from, m_order.begin() + to);
                nodes.insert(nodes.end(), m_orderNodes.begin() + from, m_orderNodes.begin() + to);
            } else if (n) {
                appendBelow(n, order, nodes);
            }
            // The length counts the top-level window itself.
            segments[top] = {begin, order.size() - begin};
        }
    }
    m_order.swap(order);
    m_orderNodes.swap(nodes);
    m_segments.swap(segments);
    m_changedTops.clear();
    m_orderWhole = false;
    m_orderStale = false;
    // Copied segments hold only live nodes: forgetting a window marks its own top-level segment
    // changed.
    m_cursorValid = true;
}

std::vector<xcb_window_t> WindowTree::children(xcb_window_t window) const {
    const auto it = m_nodes.find(window);
    return it == m_nodes.end() ? std::vector<xcb_window_t>() : it->second.children;
}

std::vector<xcb_window_t> WindowTree::descendants(xcb_window_t window) {
    if (window == m_x.root()) {
        // Resetting the cursor lets title() calls in this order take their nodes without a search.
        if (m_orderStale) rebuildOrder();
        // A walk asks for the titles in this order: each is found without a search.
        m_orderCursor = 0;
        return m_order;
    }
    // Below any other window the walk is done anew each time, uncached.
    std::vector<xcb_window_t> out;
    std::vector<Node*> nodes;
    if (const Node* n = node(window)) appendBelow(n, out, nodes);
    return out;
}

const std::optional<std::vector<uint32_t>>& WindowTree::clientStacking() {
    if (m_stackingStale && m_x.isOpen()) {
        xcb_connection_t* c = m_x.connection();
        // UINT32_MAX / 4 is the longest length in 32-bit units whose byte count still fits in 32
        // bits, so the whole property is asked for.
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c,
                                   xcb_get_property(c, 0, m_x.root(), m_x.atom(XConnection::NetClientListStacking),
                                                    XCB_ATOM_WINDOW, 0, UINT32_MAX / 4),
                                   nullptr);
        // No reply, or one of another type, leaves no list: the value clientStacking reports when
        // there is no window manager.
        if (reply && reply->type == XCB_ATOM_WINDOW)
            m_stacking = XConnection::items32(reply);
        else
            m_stacking.reset();
        std::free(reply);
        m_stackingStale = false;
        absorbQueuedEvents();
    }
    return m_stacking;
}

std::optional<QString> WindowTree::title(xcb_window_t window) {
    Node* n = nullptr;
    // When the call names the next window of the cached order, its node comes from m_orderNodes
    // and the cursor moves on; any other window is looked up and the cursor stays.
    if (m_cursorValid && m_orderCursor < m_order.size() && m_order[m_orderCursor] == window)
        n = m_orderNodes[m_orderCursor++];
    else
        n = node(window);
    if (!n) return std::nullopt;
    // Fetched with a wait; the events it queued may forget the window, which then gives an empty
    // title rather than none.
    if (n->titleStale) {
        const QString title = takeTitle(m_x, askTitle(m_x, window));
        absorbQueuedEvents();
        n = node(window);
        if (!n) return QString();
        n->title = title;
        n->titleStale = false;
    }
    return n->title;
}

xcb_window_t WindowTree::owner(xcb_window_t window) {
    Node* n = node(window);
    if (!n) return XCB_NONE;
    if (n->ownerStale) {
        xcb_connection_t* c = m_x.connection();
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const std::vector<uint32_t> items = XConnection::items32(reply);
        std::free(reply);
        absorbQueuedEvents();
        n = node(window);
        if (!n) return XCB_NONE;
        // A transient-for of the root, or none at all, counts as no owner.
        n->owner = items.empty() || items.front() == m_x.root() ? xcb_window_t(XCB_NONE) : items.front();
        n->ownerStale = false;
    }
    return n->owner;
}

QByteArray WindowTree::windowClass(xcb_window_t window) {
    Node* n = node(window);
    if (!n) return {};
    // Asked for with a wait, as for the title, and looked up again after the queued events are
    // applied.
    if (n->classStale) {
        xcb_connection_t* c = m_x.connection();
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, XConnection::kTitleMax_words),
            nullptr);
        const QByteArray value = XConnection::value(reply);
        std::free(reply);
        absorbQueuedEvents();
        n = node(window);
        if (!n) return {};
        n->windowClass = value;
        n->classStale = false;
    }
    return n->windowClass;
}

}  // namespace linuxbackend
