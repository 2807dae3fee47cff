/*
 * Simulated event log: every write goes to World::log with its type, id and message unchanged.
 */
#pragma once
#include "platform/EventLog.h"
#include "platform/sim/World.h"

namespace sim {

class SimEventLog : public platform::EventLog {
public:
    explicit SimEventLog(World& world) : m_world(world) {}
    void write(int eventType, int eventId, const QString& message) override {
        m_world.log(eventType, eventId, message);
    }

private:
    World& m_world;
};

}  // namespace sim
