#include "daemon/ConsoleTokens.h"

#include <sodium.h>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

namespace lmdaemon {

namespace {
constexpr size_t kTokenBytes = 32;

bool sameToken(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}
}  // namespace

ConsoleTokens::ConsoleTokens(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus), m_watcher(new QDBusServiceWatcher(this)) {
    // Made empty: a watcher made with a name, even an empty one, watches it.
    m_watcher->setConnection(bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // A connection that leaves the bus takes its console session with it: its unique name is never
    // given to another connection, but nothing should stay behind for it either.
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &ConsoleTokens::drop);
}

int ConsoleTokens::watchCount() const { return static_cast<int>(m_watcher->watchedServices().size()); }

QString ConsoleTokens::open(const QString& sender) {
    if (sodium_init() < 0) return {};
    // Watched before the bus is asked whether the connection is still there: one that leaves after
    // the answer is seen leaving, and one that left before gets nothing. One watch per token: the
    // watcher counts a name it is given twice twice.
    if (!m_tokens.contains(sender)) m_watcher->addWatchedService(sender);
    const QDBusReply<bool> present = m_bus.interface()->isServiceRegistered(sender);
    if (!present.isValid() || !present.value()) {
        drop(sender);
        return {};
    }
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    const QByteArray token = QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
    m_tokens.insert(sender, token);
    return QString::fromLatin1(token);
}

void ConsoleTokens::drop(const QString& sender) {
    m_tokens.remove(sender);
    m_watcher->removeWatchedService(sender);
}

bool ConsoleTokens::valid(const QString& token, const QString& sender) const {
    const auto it = m_tokens.constFind(sender);
    return !token.isEmpty() && it != m_tokens.constEnd() && sameToken(*it, token.toLatin1());
}

void ConsoleTokens::close(const QString& token, const QString& sender) {
    if (valid(token, sender)) drop(sender);
}

}  // namespace lmdaemon
