#pragma once
#include "platform/Processes.h"
#include "platform/sim/DeclaredProgram.h"

#include <map>

namespace sim {

struct World;

// Starts the outside programs the scenario declared; their files, windows and children happen as
// world events at their times.
class SimProcesses : public platform::Processes {
public:
    explicit SimProcesses(World& world) : m_world(world) {}

    qint64 start(const QString& commandLine, int windowStyle) override;
    std::optional<int> exitCode(qint64 pid) override;
    void notifyEnded(qint64 pid, std::function<void()> onEnded) override;
    std::unique_ptr<platform::ConsoleRun> startConsole(const QString& commandLine) override;

private:
    struct Process {
        qint64 end_ms = 0;
        int exitCode = 0;
    };

    // Traces the start; the program's behaviour, or nullopt when the start fails.
    std::optional<DeclaredProgram> launch(const QString& commandLine, int windowStyle);
    // Registers the process and schedules what it does; returns its id.
    qint64 run(const DeclaredProgram& declared);
    void writeFile(const DeclaredProgram::TimedFile& file);

    World& m_world;
    std::map<qint64, Process> m_processes;
    qint64 m_nextPid = 4000;
};

}  // namespace sim
