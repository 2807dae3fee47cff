/*
 * Keeps the simulated desktop's window table: a map from handle to window entry and a separate
 * z-order list holding only top-level handles. World windows are added explicitly, while the
 * program's forms get an entry lazily through handleOf and are tracked by a guarded pointer.
 * Lookups prune entries whose form widget has been destroyed, so queries do not report them.
 * Removal recurses over children and unlinks the window from its parent.
 */
#include "platform/sim/WindowList.h"

#include <algorithm>

namespace sim {

using platform::WindowHandle;

WindowHandle WindowList::addTopLevel(const QString& title, bool disabled, WindowHandle owner, bool ignoresClose) {
    Window w;
    // newHandle steps by 2 from 0x100, so the first handle is 0x102 and none equals kDesktop.
    w.handle = newHandle();
    w.title = title;
    w.disabled = disabled;
    w.owner = owner;
    w.ignoresClose = ignoresClose;
    m_windows[w.handle] = w;
    // Inserting at the front puts the new window on top of the z-order.
    m_zOrder.insert(m_zOrder.begin(), w.handle);
    return w.handle;
}

WindowHandle WindowList::addChild(WindowHandle parent, const QString& title) {
    // An unknown or dead parent gives 0; children never enter the z-order, only their parent's
    // children list.
    if (!find(parent)) return 0;
    Window w;
    w.handle = newHandle();
    w.title = title;
    w.parent = parent;
    m_windows[w.handle] = w;
    m_windows[parent].children.push_back(w.handle);
    return w.handle;
}

WindowHandle WindowList::handleOf(QWidget* form) {
    if (!form) return 0;
    // Pruning first removes entries whose widget is gone before the search and before a new entry
    // is added.
    pruneDeadForms();
    // A linear search by widget pointer returns the existing handle, so each live form is
    // registered once.
    for (const auto& [handle, w] : m_windows)
        if (w.isForm && w.form == form) return handle;
    Window w;
    w.handle = newHandle();
    w.isForm = true;
    w.form = form;
    m_windows[w.handle] = w;
    m_zOrder.insert(m_zOrder.begin(), w.handle);
    return w.handle;
}

bool WindowList::remove(WindowHandle handle) {
    const auto it = m_windows.find(handle);
    if (it == m_windows.end()) return false;
    // The children and parent are copied before recursing, since each recursive remove erases map
    // entries and edits this window's children list.
    const std::vector<WindowHandle> children = it->second.children;
    const WindowHandle parent = it->second.parent;
    for (WindowHandle child : children) remove(child);
    m_windows.erase(handle);
    // For a child this erase finds nothing, as children are never in the z-order.
    std::erase(m_zOrder, handle);
    if (parent != 0) {
        const auto p = m_windows.find(parent);
        if (p != m_windows.end()) std::erase(p->second.children, handle);
    }
    return true;
}

void WindowList::raise(WindowHandle handle) {
    const auto it = std::find(m_zOrder.begin(), m_zOrder.end(), handle);
    // Handles not in the z-order, children included, are ignored.
    if (it == m_zOrder.end()) return;
    m_zOrder.erase(it);
    m_zOrder.insert(m_zOrder.begin(), handle);
}

const WindowList::Window* WindowList::find(WindowHandle handle) {
    const auto it = m_windows.find(handle);
    if (it == m_windows.end()) return nullptr;
    // A form whose widget is gone reads as absent, and the prune removes its entry for later
    // lookups.
    if (it->second.isForm && !it->second.form) {
        pruneDeadForms();
        return nullptr;
    }
    return &it->second;
}

WindowHandle WindowList::findByTitle(const QString& title) {
    // Top-level windows are tried first in z-order, forms included with their live titles; then
    // any world window in handle order, which also reaches children.
    for (WindowHandle h : topLevel())
        if (this->title(h) == title) return h;
    for (const auto& [handle, w] : m_windows)
        if (!w.isForm && w.title == title) return handle;
    return 0;
}

QString WindowList::title(WindowHandle handle) {
    const Window* w = find(handle);
    if (!w) return QString();
    // A form's title is read from its widget at each call, so renames show without updating the
    // entry.
    return w->isForm ? w->form->windowTitle() : w->title;
}

bool WindowList::isDisabled(WindowHandle handle) {
    const Window* w = find(handle);
    if (!w) return false;
    return w->isForm ? !w->form->isEnabled() : w->disabled;
}

WindowHandle WindowList::owner(WindowHandle handle) {
    const Window* w = find(handle);
    if (!w) return 0;
    if (!w->isForm) return w->owner;
    // For a form the owner comes from the widget hierarchy: the parent widget's window, matched
    // against registered forms; an unregistered owner form gives 0.
    QWidget* parent = w->form->parentWidget();
    if (!parent) return 0;
    QWidget* ownerForm = parent->window();
    for (const auto& [h, other] : m_windows)
        if (other.isForm && other.form == ownerForm) return h;
    return 0;
}

std::vector<WindowHandle> WindowList::topLevel() {
    pruneDeadForms();
    // Returns a copy, so callers may add or remove windows while walking it.
    return m_zOrder;
}

std::vector<WindowHandle> WindowList::descendants(WindowHandle parent) {
    std::vector<WindowHandle> out;
    // Example: parent A with children B and C, where B has child D, yields B, D, C.
    if (find(parent)) appendDescendants(parent, out);
    return out;
}

void WindowList::appendDescendants(WindowHandle parent, std::vector<WindowHandle>& out) {
    const auto it = m_windows.find(parent);
    if (it == m_windows.end()) return;
    const std::vector<WindowHandle> children = it->second.children;
    for (WindowHandle child : children) {
        out.push_back(child);
        appendDescendants(child, out);
    }
}

void WindowList::pruneDeadForms() {
    std::vector<WindowHandle> dead;
    for (const auto& [handle, w] : m_windows)
        if (w.isForm && !w.form) dead.push_back(handle);
    // Removal happens after the scan, since remove erases the map entries the loop walks.
    for (WindowHandle h : dead) remove(h);
}

}  // namespace sim
