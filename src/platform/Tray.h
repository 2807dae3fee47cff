#pragma once
// The notification-area icon: add, modify, delete with a picture and a tip; button presses are
// reported with the Windows mouse message codes (513 left down, 516 right down, ...).

#include <QString>
#include <functional>

namespace rt {
struct Menu;
}

namespace platform {

enum class TrayPicture { Normal, EnergySave };

constexpr int kMouseMove = 512;
constexpr int kLeftButtonDown = 513;
constexpr int kLeftButtonUp = 514;
constexpr int kLeftButtonDoubleClick = 515;
constexpr int kRightButtonDown = 516;
constexpr int kRightButtonUp = 517;

class Tray {
public:
    virtual ~Tray() = default;
    // Each returns false when the operation fails (no notification area; adding an icon that
    // exists; modifying or deleting one that does not).
    virtual bool add(TrayPicture picture, const QString& tip) = 0;
    virtual bool modify(TrayPicture picture, const QString& tip) = 0;
    virtual bool remove() = 0;

    virtual void setMouseHandler(std::function<void(int mouseMessage)> handler) = 0;
    // Shows the menu as a pop-up at the pointer; choosing an item runs its click handler.
    virtual void popupMenu(rt::Menu& menu) = 0;
};

}  // namespace platform
