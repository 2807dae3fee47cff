/*
 * Hands out update sessions bound to the shared World, unless the world is set up without an
 * update agent, in which case createSession logs the reason and returns nullptr.
 */
#pragma once
#include "platform/UpdateAgent.h"
#include "platform/sim/SimLog.h"
#include "platform/sim/SimUpdateSession.h"
#include "platform/sim/World.h"

namespace sim {

class SimUpdateAgent : public platform::UpdateAgent {
public:
    explicit SimUpdateAgent(World& world) : m_world(world) {}
    std::unique_ptr<platform::UpdateSession> createSession() override {
        if (m_world.updateAgent == UpdateAgentMode::Missing) {
            qCDebug(lcSim, "no update agent: the machine is set up without one");
            return nullptr;
        }
        return std::make_unique<SimUpdateSession>(m_world);
    }

private:
    World& m_world;
};

}  // namespace sim
