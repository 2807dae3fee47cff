/*
 * Declares the simulated tray icon, which keeps no state of its own: the icon, the mouse handler
 * and the open menu all live in World.
 */
#pragma once
#include "platform/Tray.h"

namespace sim {

struct World;

class SimTray : public platform::Tray {
public:
    explicit SimTray(World& world) : m_world(world) {}
    bool add(platform::TrayPicture picture, const QString& tip) override;
    bool modify(platform::TrayPicture picture, const QString& tip) override;
    bool remove() override;
    void setMouseHandler(std::function<void(int mouseMessage)> handler) override;
    void popupMenu(rt::Menu& menu) override;

private:
    World& m_world;
};

}  // namespace sim
