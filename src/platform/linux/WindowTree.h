#pragma once
// The desktop's window tree as the X server reports it, kept up to date from X events: the
// structure (substructure notifications on every known window), the titles (property
// notifications), and on demand each window's owner and class. A look when nothing has changed
// reads the connection's socket once and asks the server nothing.

#include <xcb/xcb.h>
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QSocketNotifier;

namespace linuxbackend {

class XConnection;

class WindowTree {
public:
    // The connection must be the tree's own: its events are read here, and nothing else may read
    // them.
    explicit WindowTree(XConnection& x);
    ~WindowTree();
    WindowTree(const WindowTree&) = delete;
    WindowTree& operator=(const WindowTree&) = delete;

    // A look: on first use the whole tree is asked for; later only what the events since the
    // last look changed.
    void update();
    bool built() const { return m_built; }

    bool knows(xcb_window_t window) const { return m_nodes.count(window) != 0; }
    // The window's children, topmost first.
    std::vector<xcb_window_t> children(xcb_window_t window) const;
    // Every descendant, depth first, topmost sibling first.
    std::vector<xcb_window_t> descendants(xcb_window_t window);
    // The window manager's client list, bottom first; none without a window manager.
    const std::optional<std::vector<uint32_t>>& clientStacking();

    // Facts of a known window, asked for again when an event said they changed. The title of a
    // window the tree does not know is none.
    std::optional<QString> title(xcb_window_t window);
    xcb_window_t owner(xcb_window_t window);
    // WM_CLASS: the instance and class names, each ending in a zero byte.
    QByteArray windowClass(xcb_window_t window);

    // Calls wake once, at the first change of the windows or their titles after the last look,
    // and returns true; returns false when such a change already came (the caller looks again).
    bool wakeOnChange(std::function<void()> wake);

    // Takes in the events that a reply wait on this connection may have queued, so that none is
    // left behind where the socket notifier cannot see it.
    void absorbQueuedEvents();

private:
    struct Node {
        xcb_window_t parent = XCB_NONE;
        std::vector<xcb_window_t> children;  // topmost first
        QString title;
        QByteArray windowClass;
        xcb_window_t owner = XCB_NONE;
        bool childrenStale = true;
        bool titleStale = true;
        bool ownerStale = true;
        bool classStale = true;
    };

    void readEvents();
    void apply(const xcb_generic_event_t* event);
    void forget(xcb_window_t window);
    void fetchStale();
    void sweepOrphans();
    void rebuildOrder();
    void appendBelow(const Node* parent, std::vector<xcb_window_t>& order, std::vector<Node*>& nodes);
    // The window's place in the order changed: the subtree of its top-level window is walked anew.
    void subtreeChanged(xcb_window_t window);
    void startListening();
    void changed();
    Node* node(xcb_window_t window);

    XConnection& m_x;
    bool m_built = false;
    std::unordered_map<xcb_window_t, Node> m_nodes;
    std::vector<xcb_window_t> m_stale;    // nodes with something stale, possibly listed twice
    std::vector<xcb_window_t> m_orphans;  // left a parent's list; gone unless another lists them
    // The descendants of the root, depth first, with their nodes; a top-level window's subtree is
    // one segment, taken over as it is when nothing in it changed.
    struct Segment {
        size_t begin = 0, length = 0;
    };
    std::vector<xcb_window_t> m_order;
    std::vector<Node*> m_orderNodes;
    std::unordered_map<xcb_window_t, Segment> m_segments;
    std::unordered_set<xcb_window_t> m_changedTops;
    bool m_orderStale = true;
    bool m_orderWhole = true;    // every segment is walked anew
    bool m_cursorValid = false;  // m_orderNodes may be read: no node forgotten since the order was made
    size_t m_orderCursor = 0;    // the next window of m_order a walk is expected to ask about
    std::optional<std::vector<uint32_t>> m_stacking;
    bool m_stackingStale = true;
    bool m_changedSinceLook = false;
    std::function<void()> m_wake;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace linuxbackend
