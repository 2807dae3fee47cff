#pragma once
// The simulated desktop's windows: top-level windows in z-order (top first), their children, and
// the program's own forms, which are listed among the others once they have a handle.

#include "platform/Desktop.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

namespace sim {

class WindowList {
public:
    static constexpr platform::WindowHandle kDesktop = 1;

    struct Window {
        platform::WindowHandle handle = 0;
        QString title;  // world windows only; a form's title is read live
        bool disabled = false;
        platform::WindowHandle owner = 0;
        platform::WindowHandle parent = 0;  // 0: top-level
        bool ignoresClose = false;
        bool isForm = false;
        QPointer<QWidget> form;
        std::vector<platform::WindowHandle> children;  // in order of appearance
    };

    // A world window appears on top of the z-order.
    platform::WindowHandle addTopLevel(const QString& title, bool disabled, platform::WindowHandle owner,
                                       bool ignoresClose = false);
    // 0 when the parent is no window.
    platform::WindowHandle addChild(platform::WindowHandle parent, const QString& title);
    // Registers the form on top of the z-order the first time; its handle afterwards.
    platform::WindowHandle handleOf(QWidget* form);
    // Goes away with its descendants. False when it was no window.
    bool remove(platform::WindowHandle handle);
    void raise(platform::WindowHandle handle);

    // nullptr for an unknown handle and for a form whose widget is gone.
    const Window* find(platform::WindowHandle handle);
    // A top-level window with this exact title (top of the z-order first), else any window; 0 if none.
    platform::WindowHandle findByTitle(const QString& title);
    QString title(platform::WindowHandle handle);
    bool isDisabled(platform::WindowHandle handle);
    platform::WindowHandle owner(platform::WindowHandle handle);

    std::vector<platform::WindowHandle> topLevel();
    // Depth first, as EnumChildWindows walks them.
    std::vector<platform::WindowHandle> descendants(platform::WindowHandle parent);

private:
    void pruneDeadForms();
    void appendDescendants(platform::WindowHandle parent, std::vector<platform::WindowHandle>& out);
    platform::WindowHandle newHandle() { return m_next += 2; }

    std::map<platform::WindowHandle, Window> m_windows;
    std::vector<platform::WindowHandle> m_zOrder;  // top-level windows, top first
    platform::WindowHandle m_next = 0x100;
};

}  // namespace sim
