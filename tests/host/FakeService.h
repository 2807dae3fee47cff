#pragma once
// A fake D-Bus service on the private bus. Its objects live on a thread of their own, because the
// backend makes blocking calls from the test's thread and an object on that thread could not answer.

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <functional>
#include <mutex>
#include <vector>

namespace hosttest {

// What the fakes were asked to do, in order ("Hibernate false", "StartUnit x.service replace").
class CallLog {
public:
    void add(const QString& call) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls << call;
    }
    QStringList all() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_calls;
};

class FakeService {
public:
    explicit FakeService(const QString& serviceName);
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    bool isReady() const { return m_ready; }
    QDBusConnection connection() const { return m_connection; }
    // Takes the object, moves it to the service's thread and exports its slots, signals and properties.
    void exportObject(const QString& path, QObject* object);
    // The same for an object that answers every message at the path itself.
    void exportVirtualObject(const QString& path, QDBusVirtualObject* object);

private:
    void exportOnThread(const QString& path, QObject* object, const std::function<void()>& exportHere);

    QString m_name;
    QString m_connectionName;
    QDBusConnection m_connection;
    QThread m_thread;
    QObject* m_anchor = nullptr;  // lives on m_thread: work for that thread is queued to it
    std::vector<QString> m_paths;
    std::vector<QObject*> m_objects;
    bool m_ready = false;
};

// A connection for the backend under test, separate from the fakes'.
QDBusConnection backendConnection();

}  // namespace hosttest
