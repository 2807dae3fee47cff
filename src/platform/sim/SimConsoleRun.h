#pragma once
#include "platform/Processes.h"

#include <QByteArray>
#include <deque>

namespace rt {
class VirtualRuntime;
}

namespace sim {

// The read end of a console program's pipe: its output is there from the start, one piece per
// read; once it is used up a read waits for the program to end and then fails (broken pipe).
class SimConsoleRun : public platform::ConsoleRun {
public:
    SimConsoleRun(rt::VirtualRuntime& runtime, std::deque<QByteArray> pieces, qint64 end_ms)
        : m_rt(runtime), m_pieces(std::move(pieces)), m_end_ms(end_ms)
    {
    }
    std::optional<QByteArray> read(int max_bytes) override;

private:
    rt::VirtualRuntime& m_rt;
    std::deque<QByteArray> m_pieces;
    qint64 m_end_ms;
};

}  // namespace sim
