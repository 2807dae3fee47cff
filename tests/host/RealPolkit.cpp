/*
 * Runs the machine's own polkitd on the private bus with only a test's policy and rules. The
 * constructor writes both texts into a temporary folder that polkitd's user can read. It then
 * starts polkitd through unshare in a new mount namespace, where a shell binds those folders over
 * the system's folders and execs polkitd. waitUntilReady must come before polkit is asked
 * anything; the destructor ends the process, gently first and then by force.
 */
#include "RealPolkit.h"

#include "EventsUntil.h"
#include "PrivateBus.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>

namespace hosttest {

namespace {
const QString kPolkitd = QStringLiteral("/usr/lib/polkit-1/polkitd");
const QString kActionsFolder = QStringLiteral("/usr/share/polkit-1/actions");
const QString kRulesFolder = QStringLiteral("/etc/polkit-1/rules.d");

// polkitd reads them as its own user.
bool writeReadable(const QString& path, const QByteArray& content) {
    // Opening for writing truncates any earlier file; chmod sets 0644 outright, so the process
    // umask does not decide the mode.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(content);
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0644) == 0;
}
}  // namespace

bool RealPolkit::available() {
    return ::geteuid() == 0 && QFile::exists(kPolkitd) && QDir(kActionsFolder).exists() && QDir(kRulesFolder).exists();
}

RealPolkit::RealPolkit(const QByteArray& actions, const QByteArray& rules) {
    const QString actionsFolder = m_folder.filePath(QStringLiteral("actions"));
    const QString rulesFolder = m_folder.filePath(QStringLiteral("rules.d"));
    // A failed step returns before the process starts, and waitUntilReady then reports false at
    // its first check.
    if (!m_folder.isValid() || ::chmod(QFile::encodeName(m_folder.path()).constData(), 0755) != 0 ||
        !QDir().mkpath(actionsFolder) || !QDir().mkpath(rulesFolder) ||
        !writeReadable(actionsFolder + QStringLiteral("/test.policy"), actions) ||
        !writeReadable(rulesFolder + QStringLiteral("/10-test.rules"), rules))
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // polkitd finds its bus through this variable, so it takes its name on the private bus, not
    // the machine's.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), PrivateBus::instance().address());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // In the shell, $0 is the lone "sh" and $1 to $5 are the two temporary folders, the two system
    // folders and polkitd. Private propagation keeps both binds out of the machine's namespace,
    // and exec makes polkitd the process that terminate and kill reach.
    m_process.start(
        QStringLiteral("unshare"),
        {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("--"),
         QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("mount --bind \"$1\" \"$3\" && mount --bind \"$2\" \"$4\" && exec \"$5\" --no-debug"),
         QStringLiteral("sh"), actionsFolder, rulesFolder, kActionsFolder, kRulesFolder, kPolkitd});
}

RealPolkit::~RealPolkit() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool RealPolkit::waitUntilReady() {
    if (!m_process.waitForStarted()) return false;
    QDBusConnection bus = PrivateBus::instance().connect(QStringLiteral("polkit-watch"));
    // A polkitd that exits early also ends the wait; the final state check turns that case into
    // false.
    return eventsUntil([&] {
               return m_process.state() == QProcess::NotRunning ||
                      bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.PolicyKit1")).value();
           }) &&
           m_process.state() == QProcess::Running;
}

QString RealPolkit::output() { return QString::fromLocal8Bit(m_process.readAll()); }

}  // namespace hosttest
