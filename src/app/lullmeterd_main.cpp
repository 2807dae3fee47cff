// The machine's privileged part: a system service with no window.
#include "daemon/Daemon.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

int main(int argc, char** argv) {
    // The manager's stop request ends the service through the event loop, so that the headless
    // program is stopped first.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    // The program it runs headless starts with none blocked (HeadlessInstance).
    const int stopFd = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);

    QCoreApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("lullmeterd"));
    lmdaemon::Daemon daemon(lmdaemon::DaemonOptions{});
    QString why;
    if (!daemon.start(&why)) {
        std::fprintf(stderr, "lullmeterd: %s\n", qUtf8Printable(why));
        return 1;
    }
    QSocketNotifier stop(stopFd, QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &application, [&] {
        signalfd_siginfo request{};
        while (::read(stopFd, &request, sizeof request) == sizeof request) {
        }
        // Once: the stop waits for the headless program with the event loop running.
        stop.setEnabled(false);
        daemon.stop();
        QCoreApplication::quit();
    });
    const int code = application.exec();
    close(stopFd);
    return code;
}
