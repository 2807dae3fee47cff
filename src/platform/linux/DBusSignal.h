#pragma once
// Receives one D-Bus signal for as long as the object lives and hands each message to a function.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <functional>

namespace linuxbackend {

class DBusSignal : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QDBusMessage&)>;
    // `argumentMatch`: the signal's first string arguments must be these, so that the bus sends no other.
    DBusSignal(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
               const QString& name, Handler handler, const QStringList& argumentMatch = {});
    ~DBusSignal() override;
    bool isConnected() const { return m_connected; }

public Q_SLOTS:
    void onSignal(const QDBusMessage& message);

private:
    QDBusConnection m_bus;
    QString m_service, m_path, m_interface, m_name;
    QStringList m_argumentMatch;
    Handler m_handler;
    bool m_connected = false;
};

}  // namespace linuxbackend
