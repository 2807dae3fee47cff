#include "platform/sim/SimConsoleRun.h"

#include "runtime/VirtualRuntime.h"

namespace sim {

std::optional<QByteArray> SimConsoleRun::read(int max_bytes) {
    if (!m_chunks.empty() && max_bytes > 0) {
        Chunk& front = m_chunks.front();
        if (front.at_ms > m_rt.tickMs()) m_rt.moveClockTo(front.at_ms);
        if (front.bytes.size() <= max_bytes) {
            QByteArray chunk = std::move(front.bytes);
            m_chunks.pop_front();
            return chunk;
        }
        QByteArray chunk = front.bytes.left(max_bytes);
        front.bytes.remove(0, max_bytes);
        return chunk;
    }
    // The pipe breaks when the program closes its output: a silent program's reader waits for that.
    if (m_closes_ms > m_rt.tickMs()) m_rt.moveClockTo(m_closes_ms);
    return std::nullopt;
}

}  // namespace sim
