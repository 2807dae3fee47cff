/*
 * Simulates system queries: the Windows and system directories are fixed strings, and every other
 * answer is read from the shared World, or for the last error written to it, so a scenario sets
 * them by changing World's fields.
 */
#pragma once
#include "platform/System.h"
#include "platform/sim/World.h"

namespace sim {

class SimSystem : public platform::System {
public:
    explicit SimSystem(World& world) : m_world(world) {}
    QString windowsDirectory() override { return QStringLiteral("C:\\WINDOWS"); }
    QString systemDirectory() override { return QStringLiteral("C:\\WINDOWS\\system32"); }
    unsigned lastError() override { return m_world.lastError; }
    void setLastError(unsigned code) override { m_world.lastError = code; }
    bool isAdministrator() override { return m_world.isAdministrator; }
    QChar dateSeparator() override { return m_world.dateSeparator; }
    QChar timeSeparator() override { return m_world.timeSeparator; }
    QString commandLineArguments() override { return m_world.commandLineArguments; }
    int startupWindowStyle() override { return m_world.startupWindowStyle; }

private:
    World& m_world;
};

}  // namespace sim
