/*
 * Declares the simulated platform::Desktop. It reads and changes the window list of a shared
 * World, and form calls take the program's own QWidgets.
 */
#pragma once
#include "platform/Desktop.h"

namespace sim {

struct World;

class SimDesktop : public platform::Desktop {
public:
    explicit SimDesktop(World& world) : m_world(world) {}

    platform::WindowHandle desktopWindow() override;
    std::vector<platform::WindowHandle> topLevelWindows() override;
    std::vector<platform::WindowHandle> childWindows(platform::WindowHandle parent) override;
    bool isWindow(platform::WindowHandle window) override;
    QString title(platform::WindowHandle window) override;
    platform::WindowHandle owner(platform::WindowHandle window) override;
    bool isDisabled(platform::WindowHandle window) override;
    void postClose(platform::WindowHandle window) override;

    platform::WindowHandle handleOf(QWidget* form) override;
    void setTopMost(QWidget* form, bool topMost) override;
    bool setLayered(QWidget* form, int alpha) override;
    void bringToTop(QWidget* form) override;

    int screenWidthPx() override;
    int screenHeightPx() override;

private:
    // A reference that is not owned: the World must outlive this facility.
    World& m_world;
};

}  // namespace sim
