/*
 * Declares the simulated power facility; every override reads the settings and trace of the World
 * it holds by reference.
 */
#pragma once
#include "platform/Power.h"

namespace sim {

struct World;

class SimPower : public platform::Power {
public:
    explicit SimPower(World& world) : m_world(world) {}
    bool hibernateAllowed() override;
    bool suspendAllowed() override;
    bool setSuspendState(bool hibernate) override;
    void lockWorkStation() override;
    bool exitWindows(unsigned flags) override;
    void enableShutdownPrivilege() override;
    void shutdownNow() override;
    QString lastRefusal() const override;

private:
    World& m_world;
};

}  // namespace sim
