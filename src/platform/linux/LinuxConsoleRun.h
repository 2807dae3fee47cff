#pragma once
#include "platform/Processes.h"

namespace linuxbackend {

// The read end of a console program's output pipe; owns the descriptor.
class LinuxConsoleRun : public platform::ConsoleRun {
public:
    explicit LinuxConsoleRun(int readFd) : m_fd(readFd) {}
    ~LinuxConsoleRun() override;
    LinuxConsoleRun(const LinuxConsoleRun&) = delete;
    LinuxConsoleRun& operator=(const LinuxConsoleRun&) = delete;

    std::optional<QByteArray> read(int max_bytes) override;

private:
    int m_fd;
};

}  // namespace linuxbackend
