/*
 * Answers the program's desktop queries from the World's window list, with WindowList::kDesktop as
 * the handle of the desktop itself. Close requests are traced, then turned into a queued close for
 * the program's own forms, or into removal for other windows that do not ignore closing. The form
 * calls map a QWidget to its handle and raise it in the list.
 */
#include "platform/sim/SimDesktop.h"

#include "platform/sim/World.h"
#include "runtime/Form.h"

#include <QMetaObject>

namespace sim {

using platform::WindowHandle;

WindowHandle SimDesktop::desktopWindow() { return WindowList::kDesktop; }

std::vector<WindowHandle> SimDesktop::topLevelWindows() { return m_world.windows.topLevel(); }

std::vector<WindowHandle> SimDesktop::childWindows(WindowHandle parent) {
    // For the desktop, the result is every window: each top-level window in topLevel order, each
    // followed by its descendants.
    if (parent != WindowList::kDesktop) return m_world.windows.descendants(parent);
    std::vector<WindowHandle> all;
    for (WindowHandle top : m_world.windows.topLevel()) {
        all.push_back(top);
        const std::vector<WindowHandle> below = m_world.windows.descendants(top);
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

bool SimDesktop::isWindow(WindowHandle window) {
    // The desktop handle is not in the window list, so it is checked on its own.
    return window == WindowList::kDesktop || m_world.windows.find(window) != nullptr;
}

QString SimDesktop::title(WindowHandle window) { return m_world.windows.title(window); }

WindowHandle SimDesktop::owner(WindowHandle window) { return m_world.windows.owner(window); }

bool SimDesktop::isDisabled(WindowHandle window) { return m_world.windows.isDisabled(window); }

void SimDesktop::postClose(WindowHandle window) {
    const WindowList::Window* w = m_world.windows.find(window);
    if (!w) return;
    // The request is traced before any check of how the window reacts, so a window that ignores it
    // is traced too.
    m_world.trace.add(QStringLiteral("close-request ") + Trace::quote(m_world.windows.title(window)));
    if (w->isForm) {
        // A posted message: the form handles it when the program next looks at its queue.
        QWidget* form = w->form;
        QMetaObject::invokeMethod(
            form, [form] { form->close(); }, Qt::QueuedConnection);
        return;
    }
    if (!w->ignoresClose) m_world.windows.remove(window);
}

WindowHandle SimDesktop::handleOf(QWidget* form) { return m_world.windows.handleOf(form); }

void SimDesktop::setTopMost(QWidget* form, bool topMost) {
    if (!form) return;
    const WindowHandle h = m_world.windows.handleOf(form);
    // Passing false does not lower the window in the list; in both cases the form is only shown
    // without taking focus.
    if (topMost) m_world.windows.raise(h);
    form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->show();
}

bool SimDesktop::setLayered(QWidget* form, int alpha) {
    if (auto* f = qobject_cast<rt::Form*>(form)) f->setOpacity(alpha);
    // Always reports success, including for widgets that are not rt::Form, whose opacity is left
    // alone.
    return true;
}

void SimDesktop::bringToTop(QWidget* form) {
    if (!form) return;
    m_world.windows.raise(m_world.windows.handleOf(form));
}

int SimDesktop::screenWidthPx() { return m_world.screenWidth_px; }

int SimDesktop::screenHeightPx() { return m_world.screenHeight_px; }

}  // namespace sim
