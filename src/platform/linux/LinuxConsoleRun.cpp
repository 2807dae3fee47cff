/*
 * Hands out a console program's piped output in pieces, and closes the pipe's read end, which it
 * owns, when destroyed.
 */
#include "platform/linux/LinuxConsoleRun.h"

#include <unistd.h>
#include <cerrno>

namespace linuxbackend {

LinuxConsoleRun::~LinuxConsoleRun() {
    if (m_fd >= 0) ::close(m_fd);
}

std::optional<QByteArray> LinuxConsoleRun::read(int max_bytes) {
    if (m_fd < 0 || max_bytes <= 0) return std::nullopt;
    QByteArray buffer(max_bytes, Qt::Uninitialized);
    ssize_t n;
    do {
        // Retried when a signal interrupts it, so a signal is not taken for the end of the output.
        n = ::read(m_fd, buffer.data(), size_t(max_bytes));
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return std::nullopt;  // end of file: every writer has closed the pipe
    buffer.truncate(n);
    return buffer;
}

}  // namespace linuxbackend
