#pragma once
#include "platform/Input.h"
#include "platform/sim/World.h"

namespace sim {

class SimInput : public platform::Input {
public:
    explicit SimInput(World& world) : m_world(world) {}

    bool pointerPos(QPoint& pos) override {
        pos = m_world.pointer;
        return true;
    }

    // Bit 15: down now; bit 0: pressed since the previous query, which this query clears.
    int asyncKeyState(int virtualKey) override {
        if (virtualKey != platform::kVirtualKeySpace) return 0;
        const int state = (m_world.spaceDown ? 0x8000 : 0) | (m_world.spacePressedSinceQuery ? 1 : 0);
        m_world.spacePressedSinceQuery = false;
        return state;
    }

private:
    World& m_world;
};

}  // namespace sim
