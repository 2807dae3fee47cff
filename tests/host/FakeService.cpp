/*
 * Sets up a named service on its own connection to the private bus, with a thread on which every
 * exported object lives, so that the bus can answer calls to those objects while the test's thread
 * is blocked. The constructor starts the thread, places an anchor object on it and claims the
 * name. Each export goes through exportOnThread, which records the path and object and runs the
 * registration on that thread. The destructor unregisters paths and name, drops the connection,
 * deletes the objects on their thread, and only then stops it.
 */
#include "FakeService.h"

#include "PrivateBus.h"

#include <atomic>

namespace hosttest {

namespace {
// One counter for fake and backend connections keeps every connection name distinct: a first fake
// gets "fake-1", a backend opened after it "backend-2".
std::atomic<int> g_connections{0};
}

FakeService::FakeService(const QString& serviceName)
    : m_name(serviceName),
      m_connectionName(QStringLiteral("fake-%1").arg(++g_connections)),
      m_connection(PrivateBus::instance().connect(m_connectionName)) {
    m_thread.start();
    m_anchor = new QObject;
    m_anchor->moveToThread(&m_thread);
    // False when the connection failed or the bus refused the name.
    m_ready = m_connection.isConnected() && m_connection.registerService(m_name);
}

FakeService::~FakeService() {
    for (const QString& path : m_paths) m_connection.unregisterObject(path, QDBusConnection::UnregisterTree);
    m_connection.unregisterService(m_name);
    QDBusConnection::disconnectFromBus(m_connectionName);
    // Objects end on their own thread, where the bus's helpers for them live.
    QMetaObject::invokeMethod(
        m_anchor,
        [this] {
            for (QObject* object : m_objects) delete object;
            delete m_anchor;
        },
        Qt::BlockingQueuedConnection);
    // The thread is stopped only after the blocking deletion, which needs its event loop running.
    m_thread.quit();
    m_thread.wait();
}

void FakeService::exportObject(const QString& path, QObject* object) {
    exportOnThread(path, object, [this, path, object] {
        m_connection.registerObject(
            path, object,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties);
    });
}

void FakeService::exportVirtualObject(const QString& path, QDBusVirtualObject* object) {
    exportOnThread(path, object, [this, path, object] { m_connection.registerVirtualObject(path, object); });
}

void FakeService::exportOnThread(const QString& path, QObject* object, const std::function<void()>& exportHere) {
    m_objects.push_back(object);
    m_paths.push_back(path);
    // The registration gives the object helpers of its own, which must be made on its thread.
    if (QThread::currentThread() == &m_thread) {
        exportHere();
        return;
    }
    object->moveToThread(&m_thread);
    QMetaObject::invokeMethod(object, exportHere, Qt::BlockingQueuedConnection);
}

QDBusConnection backendConnection() {
    return PrivateBus::instance().connect(QStringLiteral("backend-%1").arg(++g_connections));
}

}  // namespace hosttest
