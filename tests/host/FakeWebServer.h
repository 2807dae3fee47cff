#pragma once
// A web server on 127.0.0.1 for the fakes: it serves fixed files by path (404 for any other) on a
// thread of its own, and logs each request ("GET /firmware.xml.gz").

#include "FakeService.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QThread>

class QTcpServer;
class QTcpSocket;

namespace hosttest {

class FakeWebServer {
public:
    explicit FakeWebServer(CallLog& log);
    ~FakeWebServer();
    FakeWebServer(const FakeWebServer&) = delete;
    FakeWebServer& operator=(const FakeWebServer&) = delete;

    bool isListening() const { return m_port != 0; }
    // "http://127.0.0.1:PORT" + path
    QString url(const QString& path) const;
    void publish(const QString& path, const QByteArray& content);

private:
    void answer(QTcpSocket* socket);

    CallLog& m_log;
    QThread m_thread;
    QTcpServer* m_server = nullptr;  // lives on m_thread
    quint16 m_port = 0;
    QMutex m_mutex;
    QMap<QString, QByteArray> m_files;
};

}  // namespace hosttest
