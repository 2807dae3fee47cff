#pragma once
// The consoles that logged in: one token per bus connection, good for that connection alone until
// it logs out or leaves the bus. Each token has a watch for its connection's leaving, which goes with
// it: the bus allows a connection a few hundred watches in all.

#include <QByteArray>
#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;

namespace lmdaemon {

class ConsoleTokens : public QObject {
    Q_OBJECT
public:
    explicit ConsoleTokens(const QDBusConnection& bus, QObject* parent = nullptr);

    // A new token for the connection, replacing one it had; "" when the connection has left the bus
    // (a console that went while its password was checked), and nothing is kept for it.
    QString open(const QString& sender);
    bool valid(const QString& token, const QString& sender) const;
    void close(const QString& token, const QString& sender);
    int count() const { return static_cast<int>(m_tokens.size()); }
    int watchCount() const;

private:
    void drop(const QString& sender);

    QDBusConnection m_bus;
    QHash<QString, QByteArray> m_tokens;  // unique bus name -> token
    QDBusServiceWatcher* m_watcher;
};

}  // namespace lmdaemon
