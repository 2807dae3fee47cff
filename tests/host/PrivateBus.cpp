#include "PrivateBus.h"

#include <QProcess>
#include <csignal>

namespace hosttest {

PrivateBus& PrivateBus::instance() {
    static PrivateBus bus;
    return bus;
}

PrivateBus::PrivateBus() {
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--fork"),
                                                 QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0) return;
    const QStringList lines = QString::fromLocal8Bit(daemon.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2) return;
    m_address = lines[0].trimmed();
    m_pid = lines[1].trimmed().toLongLong();
    // fwupd's library always takes the process's system bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
}

PrivateBus::~PrivateBus() {
    if (m_pid > 0) ::kill(pid_t(m_pid), SIGTERM);
}

QDBusConnection PrivateBus::connect(const QString& connectionName) const {
    return QDBusConnection::connectToBus(m_address, connectionName);
}

}  // namespace hosttest
