#pragma once
#include "platform/Processes.h"

#include <QByteArray>
#include <deque>

namespace sim {

// The read end of a console program's pipe: its output is there from the start, one chunk per
// read; once it is used up the pipe is broken and a read fails.
class SimConsoleRun : public platform::ConsoleRun {
public:
    explicit SimConsoleRun(std::deque<QByteArray> chunks) : m_chunks(std::move(chunks)) {}
    std::optional<QByteArray> read(int max_bytes) override;

private:
    std::deque<QByteArray> m_chunks;
};

}  // namespace sim
