/*
 * Simulated file facility: host paths come from the World's drive map, and the program folder is
 * always Machine's fixed Windows path.
 */
#pragma once
#include "platform/Files.h"
#include "platform/sim/Machine.h"
#include "platform/sim/World.h"

namespace sim {

class SimFiles : public platform::Files {
public:
    explicit SimFiles(World& world) : m_world(world) {}
    QString hostPath(const QString& windowsPath) override { return m_world.drives.toHost(windowsPath); }
    QString programFolder() override { return Machine::programFolderWindows(); }

private:
    World& m_world;
};

}  // namespace sim
