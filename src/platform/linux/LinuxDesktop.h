#pragma once
#include "platform/Desktop.h"
#include "platform/linux/WindowTree.h"

#include <QPointer>
#include <cstdint>
#include <map>

namespace linuxbackend {

class XConnection;

// Windows of the X display. From the first look on, the window tree with its titles is kept up to
// date from X events (WindowTree): a look when nothing has changed costs no round trip, and a
// title or owner is asked for again only after an event said it changed. Between looks the answers
// are those of the last look.
class LinuxDesktop : public platform::Desktop {
public:
    // The connection must be the desktop's own: its events are read here.
    explicit LinuxDesktop(XConnection& x);

    // In a user's session the companion's window stands in the desktop: a top-level window, below
    // every X window, with this title; empty = none. It has a handle no X window can have, no
    // owner, no children, and a close posted to it does nothing: the user stays logged on.
    void setCompanionTitle(const QString& title) { m_companionTitle = title; }
    static constexpr platform::WindowHandle kCompanionWindow = platform::WindowHandle(UINT32_MAX) + 1;

    platform::WindowHandle desktopWindow() override;
    std::vector<platform::WindowHandle> topLevelWindows() override;
    std::vector<platform::WindowHandle> childWindows(platform::WindowHandle parent) override;
    bool isWindow(platform::WindowHandle window) override;
    // A desktop's own leave dialog (isLeaveDialog) has the title of the system's shutdown dialog.
    QString title(platform::WindowHandle window) override;
    platform::WindowHandle owner(platform::WindowHandle window) override;
    bool isDisabled(platform::WindowHandle window) override;
    void postClose(platform::WindowHandle window) override;
    bool wakeOnChange(std::function<void()> wake) override;

    // WM_CLASS of a window: its instance and class names, each ending in a zero byte.
    QByteArray windowClass(platform::WindowHandle window);
    // Whether the window is the leave dialog (log out, restart, shut down) of a common X desktop:
    // a mapped window of Xfce's session manager, LXQt's leave program or MATE's session manager,
    // known by its class. Those programs' other windows are unmapped leaders.
    bool isLeaveDialog(platform::WindowHandle window);

    platform::WindowHandle handleOf(QWidget* form) override;
    void setTopMost(QWidget* form, bool topMost) override;
    bool setLayered(QWidget* form, int alpha) override;
    void bringToTop(QWidget* form) override;

    int screenWidthPx() override;
    int screenHeightPx() override;

private:
    std::vector<platform::WindowHandle> xTopLevelWindows();
    // A window the tree does not know (none has been looked at yet, or it is newer than the last
    // look): its property asked for directly; empty when there is no such window.
    QByteArray uncachedProperty(platform::WindowHandle window, xcb_atom_t property, xcb_atom_t type);
    QWidget* ownForm(platform::WindowHandle window);
    bool isViewable(platform::WindowHandle window);
    bool bypassesWindowManager(platform::WindowHandle window);
    // Whether the window manager offers the request (listed in _NET_SUPPORTED).
    bool supports(xcb_atom_t request);
    // Asks the window manager to put the form above its siblings, as a pager would: a manager
    // may refuse an application that raises itself while another has the focus.
    void restackAbove(QWidget* form);

    bool isCompanion(platform::WindowHandle window) const {
        return window == kCompanionWindow && !m_companionTitle.isEmpty();
    }

    XConnection& m_x;
    WindowTree m_tree;
    QString m_companionTitle;
    std::map<platform::WindowHandle, QPointer<QWidget>> m_forms;
};

}  // namespace linuxbackend
