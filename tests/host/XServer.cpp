/*
 * Starts Xvfb and reads the display number it prints once it accepts clients. It then confirms the
 * display with a real connection before reporting it running. kill ends it abruptly; the
 * destructor ends it gently and frees the process.
 */
#include "XServer.h"

#include <xcb/xcb.h>
#include <QProcess>
#include <QStandardPaths>

namespace hosttest {

namespace {

// xcb_connect returns a connection object even when it fails, so it is always disconnected.
bool canConnect(const QByteArray& display) {
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    const bool ok = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return ok;
}

}  // namespace

XServer& XServer::instance() {
    static XServer server;
    return server;
}

XServer::XServer() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return;
    m_process = new QProcess;
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -displayfd: the server writes its display number on standard output once it accepts clients.
    m_process->start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                      QStringLiteral("-noreset")});
    if (!m_process->waitForStarted(5000)) return;
    QByteArray number;
    while (!number.endsWith('\n') && m_process->waitForReadyRead(10000)) number += m_process->readAllStandardOutput();
    if (!number.endsWith('\n')) return;
    // For example, "99\n" becomes ":99".
    m_display = u':' + QString::fromLatin1(number.trimmed());
    m_running = canConnect(m_display.toLocal8Bit());
}

void XServer::kill() {
    if (!m_process) return;
    m_process->kill();
    m_process->waitForFinished(5000);
    m_running = false;
}

XServer::~XServer() {
    if (!m_process) return;
    m_process->terminate();
    m_process->waitForFinished(5000);
    delete m_process;
}

}  // namespace hosttest
