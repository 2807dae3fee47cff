/*
 * Serves published bytes over HTTP on a loopback port from a thread of its own. The constructor
 * moves the server to that thread and blocks until it listens there, so m_port is set before the
 * constructor returns, or stays 0 on failure. Each accepted socket calls answer() on readyRead;
 * answer() gathers the request until its header ends, logs the path, replies once with the file or
 * a 404, and closes. The mutex is needed because publish runs on the test's thread while answer
 * reads m_files on the server's thread.
 */
#include "FakeWebServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace hosttest {

FakeWebServer::FakeWebServer(CallLog& log) : m_log(log) {
    m_thread.start();
    m_server = new QTcpServer;
    m_server->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_server,
        [this] {
            if (!m_server->listen(QHostAddress::LocalHost)) return;
            m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                    // Sockets are freed once the client or the reply closes them; any left are
                    // children of the server and go with it.
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                }
            });
        },
        Qt::BlockingQueuedConnection);
}

FakeWebServer::~FakeWebServer() {
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString FakeWebServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void FakeWebServer::publish(const QString& path, const QByteArray& content) {
    QMutexLocker lock(&m_mutex);
    m_files.insert(path, content);
}

void FakeWebServer::answer(QTcpSocket* socket) {
    // Partial reads are kept on the socket in a dynamic property between readyRead calls.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Only the header is awaited; a request body is never read.
    if (!request.contains("\r\n\r\n")) return;
    // For "GET /firmware.xml.gz HTTP/1.1" the second word is "/firmware.xml.gz"; a malformed line
    // yields an empty path. The method is not checked.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(words.value(1));
    m_log.add(QStringLiteral("GET ") + path);
    QByteArray body;
    bool found = false;
    {
        QMutexLocker lock(&m_mutex);
        found = m_files.contains(path);
        body = m_files.value(path, QByteArrayLiteral("not found"));
    }
    socket->write(found ? QByteArrayLiteral("HTTP/1.1 200 OK\r\n") : QByteArrayLiteral("HTTP/1.1 404 Not Found\r\n"));
    // Connection: close with disconnectFromHost means one request per connection.
    socket->write("Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
    socket->write(body);
    socket->disconnectFromHost();
}

}  // namespace hosttest
