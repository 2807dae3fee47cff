#include "platform/sim/SimConsoleRun.h"

namespace sim {

std::optional<QByteArray> SimConsoleRun::read(int max_bytes) {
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
    // A declared program writes its output when it starts and then closes its standard output:
    // once that output is read the pipe is broken, whether or not the program still runs.
    return std::nullopt;
}

}  // namespace sim
