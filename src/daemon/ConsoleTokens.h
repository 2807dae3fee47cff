#pragma once
// The consoles that logged in: one token per bus connection, good for that connection alone until
// it logs out or leaves the bus.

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

    // A new token for the connection, replacing one it had.
    QString open(const QString& sender);
    bool valid(const QString& token, const QString& sender) const;
    void close(const QString& token, const QString& sender);
    int count() const { return static_cast<int>(m_tokens.size()); }

private:
    QHash<QString, QByteArray> m_tokens;  // unique bus name -> token
    QDBusServiceWatcher* m_watcher;
};

}  // namespace lmdaemon
