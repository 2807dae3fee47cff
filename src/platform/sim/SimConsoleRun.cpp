#include "platform/sim/SimConsoleRun.h"

namespace sim {

std::optional<QByteArray> SimConsoleRun::read(int max_bytes) {
    if (!m_chunks.empty() && max_bytes > 0) {
        QByteArray& front = m_chunks.front();
        if (front.size() <= max_bytes) {
            QByteArray chunk = std::move(front);
            m_chunks.pop_front();
            return chunk;
        }
        QByteArray chunk = front.left(max_bytes);
        front.remove(0, max_bytes);
        return chunk;
    }
    // A declared program writes its output when it starts and then closes its standard output:
    // once that output is read the pipe is broken, whether or not the program still runs.
    return std::nullopt;
}

}  // namespace sim
