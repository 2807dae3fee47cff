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

private:
    void work(qint64 duration_ms);
    World& m_world;
};

}  // namespace sim
