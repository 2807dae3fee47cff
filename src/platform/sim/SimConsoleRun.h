#pragma once
#include "platform/Processes.h"

#include <QByteArray>
#include <deque>

namespace rt {
class VirtualRuntime;
}

namespace sim {

// The read end of a console program's pipe. Each chunk is written at its moment; a read before
// that blocks in virtual time (the world goes on, the program's timers do not tick), as a read of a
// silent pipe blocks the reader. Once the chunks are used up and the write end is closed, a read fails.
class SimConsoleRun : public platform::ConsoleRun {
public:
    struct Chunk {
        qint64 at_ms = 0;  // monotonic time at which it is written
        QByteArray bytes;
    };

    // closes_ms: when the program closes its output (the pipe breaks once the chunks are read).
    SimConsoleRun(rt::VirtualRuntime& runtime, std::deque<Chunk> chunks, qint64 closes_ms)
        : m_rt(runtime), m_chunks(std::move(chunks)), m_closes_ms(closes_ms) {}
    std::optional<QByteArray> read(int max_bytes) override;

private:
    rt::VirtualRuntime& m_rt;
    std::deque<Chunk> m_chunks;
    qint64 m_closes_ms;
};

}  // namespace sim
