#include "daemon/ConsoleTokens.h"

#include <sodium.h>
#include <QDBusServiceWatcher>

namespace lmdaemon {

namespace {
constexpr size_t kTokenBytes = 32;

bool sameToken(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}
}  // namespace

ConsoleTokens::ConsoleTokens(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_watcher(new QDBusServiceWatcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration, this)) {
    // A connection that leaves the bus takes its console session with it: its unique name is never
    // given to another connection, but nothing should stay behind for it either.
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& name) {
        m_tokens.remove(name);
        m_watcher->removeWatchedService(name);
    });
}

QString ConsoleTokens::open(const QString& sender) {
    if (sodium_init() < 0) return {};
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    const QByteArray token = QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
    m_tokens.insert(sender, token);
    m_watcher->addWatchedService(sender);
    return QString::fromLatin1(token);
}

bool ConsoleTokens::valid(const QString& token, const QString& sender) const {
    const auto it = m_tokens.constFind(sender);
    return !token.isEmpty() && it != m_tokens.constEnd() && sameToken(*it, token.toLatin1());
}

void ConsoleTokens::close(const QString& token, const QString& sender) {
    if (!valid(token, sender)) return;
    m_tokens.remove(sender);
    m_watcher->removeWatchedService(sender);
}

}  // namespace lmdaemon
