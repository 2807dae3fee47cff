/*
 * Declares the simulated service manager, which reads and changes the service entries held in
 * World rather than any state of its own.
 */
#pragma once
#include "platform/ServiceControl.h"

namespace sim {

struct World;

class SimServiceManager : public platform::ServiceManager {
public:
    explicit SimServiceManager(World& world) : m_world(world) {}
    int status(const QString& machine, const QString& service) override;
    void start(const QString& machine, const QString& service) override;
    void stop(const QString& machine, const QString& service) override;

private:
    World& m_world;
};

}  // namespace sim
