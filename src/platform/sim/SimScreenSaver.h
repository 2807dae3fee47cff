/*
 * Simulates the screen saver switches: each call only appends a trace line with 1 or 0 and reports
 * success, changing no world state.
 */
#pragma once
#include "platform/ScreenSaver.h"
#include "platform/sim/World.h"

namespace sim {

class SimScreenSaver : public platform::ScreenSaver {
public:
    explicit SimScreenSaver(World& world) : m_world(world) {}
    bool setActive(bool active) override {
        m_world.trace.add(QStringLiteral("screensaver-active %1").arg(active ? 1 : 0));
        return true;
    }
    bool setRunning(bool running) override {
        m_world.trace.add(QStringLiteral("screensaver-running %1").arg(running ? 1 : 0));
        return true;
    }

private:
    World& m_world;
};

}  // namespace sim
