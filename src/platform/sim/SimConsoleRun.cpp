#include "platform/sim/SimConsoleRun.h"

#include "runtime/VirtualRuntime.h"

namespace sim {

std::optional<QByteArray> SimConsoleRun::read(int max_bytes)
{
    if (!m_pieces.empty() && max_bytes > 0) {
        QByteArray& front = m_pieces.front();
        if (front.size() <= max_bytes) {
            QByteArray piece = std::move(front);
            m_pieces.pop_front();
            return piece;
        }
        QByteArray piece = front.left(max_bytes);
        front.remove(0, max_bytes);
        return piece;
    }
    // Blocked on the pipe: virtual time passes until the writer ends; no timer runs meanwhile.
    if (m_rt.tickMs() < m_end_ms) m_rt.moveClockTo(m_end_ms);
    return std::nullopt;
}

}  // namespace sim
