#include "PrivateBus.h"

#include <QFile>
#include <QProcess>
#include <csignal>

namespace hosttest {

PrivateBus& PrivateBus::instance() {
    static PrivateBus bus;
    return bus;
}

PrivateBus::PrivateBus() {
    // A session bus that every local user may connect to, as to the system bus: the tests of what
    // another user can make the service do call it from processes of other users. As on the
    // system bus, a connection may await at most 128 replies: past that the bus refuses its calls.
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly)) return;
    file.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <include>/usr/share/dbus-1/session.conf</include>\n"
        "  <policy context=\"default\"><allow user=\"*\"/></policy>\n"
        "  <limit name=\"max_replies_per_connection\">128</limit>\n"
        "</busconfig>\n");
    file.close();
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--fork"),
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
