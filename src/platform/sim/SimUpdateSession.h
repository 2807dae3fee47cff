/*
 * Declares the simulated update session; it keeps only the last failure reason and reads declared
 * updates, agent mode and timings from World.
 */
#pragma once
#include "platform/UpdateAgent.h"

namespace sim {

struct World;

class SimUpdateSession : public platform::UpdateSession {
public:
    explicit SimUpdateSession(World& world) : m_world(world) {}
    bool search(const QString& criteria, std::vector<platform::Update>& found) override;
    bool download(std::vector<platform::Update>& updates) override;
    bool install(const std::vector<platform::Update>& updates) override;
    QString lastError() const override { return m_lastError; }

private:
    void work(qint64 duration_ms);
    bool failed(const QString& why);
    World& m_world;
    QString m_lastError;
};

}  // namespace sim
