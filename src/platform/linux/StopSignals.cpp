#include "platform/linux/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>

namespace linuxbackend {

namespace {

volatile sig_atomic_t g_writeFd = -1;

void onSignal(int signal) {
    const int fd = g_writeFd;
    if (fd < 0) return;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : m_onStop(std::move(onStop)) {
    if (g_writeFd >= 0 || pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_writeFd = m_fds[1];
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readPipe);
    setHandler(SIGTERM, onSignal);
    setHandler(SIGINT, onSignal);
    // A starter may hand its blocked signals down (a service that takes its own stop request
    // through a signalfd does): the stop request must reach the program all the same.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
}

StopSignals::~StopSignals() {
    if (!m_notifier) return;
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    g_writeFd = -1;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void StopSignals::readPipe() {
    char bytes[16];
    bool any = false;
    while (::read(m_fds[0], bytes, sizeof bytes) > 0) any = true;
    if (any && m_onStop) m_onStop();
}

}  // namespace linuxbackend
