#include "daemon/HeadlessInstance.h"

#include "daemon/DaemonLog.h"
#include "platform/OwnFiles.h"

#include <sys/stat.h>
#include <QEventLoop>
#include <csignal>

namespace lmdaemon {

namespace {
// A program that keeps failing at its start is tried again at this pace, not in a tight loop.
constexpr std::chrono::milliseconds kRestartDelay{10000};
// The program's stop path unloads its windows and ends; a program stuck in a sleep request or a
// maintenance step gets this long before it is killed.
constexpr std::chrono::milliseconds kStopWait{10000};
const QString kProgramName = QStringLiteral("lullmeter");
constexpr mode_t kHeadlessUmask = 0077;
}  // namespace

HeadlessInstance::HeadlessInstance(const QString& programFolder, QObject* parent)
    : QObject(parent), m_programFolder(programFolder), m_stopWait(kStopWait) {
    m_restart.setSingleShot(true);
    m_restart.setInterval(kRestartDelay);
    connect(&m_restart, &QTimer::timeout, this, &HeadlessInstance::launch);
    connect(&m_process, &QProcess::finished, this, &HeadlessInstance::onEnded);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) onEnded();
    });
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    // lullmeterd blocks its stop signals to take them from a descriptor. A program started with them
    // blocked could be stopped only by the kill until it unblocks them itself, if it gets so far.
    // What root's program and the scanners it starts write (a night's report names infected files
    // of every user) is root's alone to read; the reports it hands to the next user go as open files.
    m_process.setChildProcessModifier([] {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::umask(kHeadlessUmask);
    });
}

HeadlessInstance::~HeadlessInstance() { stop(); }

void HeadlessInstance::start() {
    m_wanted = true;
    if (!running() && !m_restart.isActive()) launch();
}

void HeadlessInstance::launch() {
    if (!m_wanted || running()) return;
    const QString program = m_programFolder + u'/' + kProgramName;
    if (const QString why = platform::whyNotRunnable(program); !why.isEmpty()) {
        qCDebug(lcDaemon, "the headless program is not started: %s", qUtf8Printable(why));
        m_restart.start();
        return;
    }
    Q_EMIT aboutToLaunch();
    // No display and no session bus: the program runs on Qt's offscreen platform, and nothing may
    // start a bus for it (autolaunch). It belongs to no login session.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_ID", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // systemd's RuntimeDirectory= of the service: the headless program's instance lock lives there.
    const QString runtime = qEnvironmentVariable("RUNTIME_DIRECTORY").section(u':', 0, 0);
    if (!runtime.isEmpty()) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_process.setProcessEnvironment(env);
    m_process.setProgram(program);
    m_process.setArguments({});
    m_process.start();
    if (!m_process.waitForStarted()) return;  // errorOccurred has scheduled the next try
    qCDebug(lcDaemon, "the headless program runs as process %lld", static_cast<long long>(m_process.processId()));
    Q_EMIT started(m_process.processId());
}

void HeadlessInstance::onEnded() {
    if (m_wanted) {
        if (m_process.error() == QProcess::FailedToStart)
            qCDebug(lcDaemon, "the headless program cannot start: %s", qUtf8Printable(m_process.errorString()));
        else if (m_process.exitStatus() == QProcess::CrashExit)
            qCDebug(lcDaemon, "the headless program was ended by a signal");
        else
            qCDebug(lcDaemon, "the headless program ended with status %d", m_process.exitCode());
        qCDebug(lcDaemon, "it starts again in %lld ms", static_cast<long long>(m_restart.interval()));
        m_restart.start();
    }
    Q_EMIT ended();
}

void HeadlessInstance::stop() {
    m_wanted = false;
    m_restart.stop();
    if (!running()) return;
    m_process.terminate();
    // The program may be waiting on this service (its settings at its start, an update step): the
    // service goes on answering while it waits for the program to end.
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    const auto ended = connect(&m_process, &QProcess::finished, &wait, &QEventLoop::quit);
    limit.start(m_stopWait);
    if (running()) wait.exec();
    disconnect(ended);
    if (running()) {
        qCDebug(lcDaemon, "the headless program did not end within %lld ms; it is killed",
                static_cast<long long>(m_stopWait.count()));
        m_process.kill();
        m_process.waitForFinished();
    }
}

}  // namespace lmdaemon
