#pragma once
// Top-level and child windows of the desktop, as the window walks and the shutdown-dialog watcher
// see them; the program's own windows are among them.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace platform {

using WindowHandle = qint64;  // 0 = none

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual WindowHandle desktopWindow() = 0;
    // Every top-level window, from the top of the z-order down.
    virtual std::vector<WindowHandle> topLevelWindows() = 0;
    // Every descendant of the window (EnumChildWindows order: depth first).
    virtual std::vector<WindowHandle> childWindows(WindowHandle parent) = 0;
    virtual bool isWindow(WindowHandle window) = 0;
    virtual QString title(WindowHandle window) = 0;
    virtual WindowHandle owner(WindowHandle window) = 0;
    virtual bool isDisabled(WindowHandle window) = 0;
    // Posts WM_CANCELMODE then WM_CLOSE; returns at once.
    virtual void postClose(WindowHandle window) = 0;
    // Calls wake once, at the first change after the last look of the windows, their order or
    // their titles, and returns true; false (wake is never called) when a change already came or
    // this desktop cannot tell. Until then another look would see the same desktop.
    virtual bool wakeOnChange(std::function<void()> wake) {
        (void)wake;
        return false;
    }

    // The program's own windows: a handle for one of its forms (registered on first use).
    virtual WindowHandle handleOf(QWidget* form) = 0;
    // Makes the window topmost and shows it without moving, sizing or activating it.
    virtual void setTopMost(QWidget* form, bool topMost) = 0;
    // Layered window with the given alpha (0..255). False when the system refuses.
    virtual bool setLayered(QWidget* form, int alpha) = 0;
    virtual void bringToTop(QWidget* form) = 0;

    virtual int screenWidthPx() = 0;
    virtual int screenHeightPx() = 0;
};

}  // namespace platform
