#include "daemon/CallerCheck.h"

#include "daemon/DaemonLog.h"
#include "platform/linux/PolkitCheck.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace lmdaemon {

namespace {
// An administrator may take a while to type the password into polkit's dialog.
constexpr int kInteractiveTimeout_ms = 300000;
constexpr int kQuietTimeout_ms = 25000;
}  // namespace

CallerCheck::CallerCheck(const QDBusConnection& bus, QObject* parent, const CallerQueue::Bounds& bounds)
    : QObject(parent), m_bus(bus), m_queue(bounds) {}

std::optional<uint> CallerCheck::uid(const QString& sender) const {
    // A connection's user never changes and the bus never gives its unique name to another: what
    // the bus said once holds. Asking it for every call of a flood would keep every other caller
    // waiting behind as many round trips.
    if (const auto known = m_uids.constFind(sender); known != m_uids.constEnd()) return *known;
    const QDBusReply<uint> reply = m_bus.interface()->serviceUid(sender);
    if (!reply.isValid()) {
        qCDebug(lcDaemon, "the bus cannot tell the user of %s: %s", qUtf8Printable(sender),
                qUtf8Printable(reply.error().message()));
        return std::nullopt;
    }
    // Connections come and go: the answers kept go all at once before they take much room.
    if (m_uids.size() >= kMostKnownCallers) m_uids.clear();
    m_uids.insert(sender, reply.value());
    return reply.value();
}

void CallerCheck::authorize(const QString& sender, const QString& action, bool interactive,
                            std::function<void(Verdict)> done) {
    const std::optional<uint> caller = uid(sender);
    if (!caller) return done(Verdict::Refused);
    if (m_rootTrusted && *caller == 0u) return done(Verdict::Allowed);
    const bool queued =
        m_queue.enqueue(*caller, [this, sender, action, interactive, done](std::function<void()> finished) {
            const QDBusMessage request = linuxbackend::polkit::checkAuthorization(
                QStringLiteral("system-bus-name"), {{QStringLiteral("name"), sender}}, action, interactive);
            auto* watcher = new QDBusPendingCallWatcher(
                m_bus.asyncCall(request, interactive ? kInteractiveTimeout_ms : kQuietTimeout_ms), this);
            connect(watcher, &QDBusPendingCallWatcher::finished, this,
                    [watcher, action, sender, done, finished = std::move(finished)] {
                        watcher->deleteLater();
                        finished();
                        const QDBusMessage reply = watcher->reply();
                        const bool authorized = linuxbackend::polkit::authorized(reply);
                        if (reply.type() != QDBusMessage::ReplyMessage)
                            qCDebug(lcDaemon, "polkit did not answer for %s: %s %s", qUtf8Printable(action),
                                    qUtf8Printable(reply.errorName()), qUtf8Printable(reply.errorMessage()));
                        qCDebug(lcDaemon, "%s %s for %s", qUtf8Printable(sender), authorized ? "authorized" : "refused",
                                qUtf8Printable(action));
                        done(authorized ? Verdict::Allowed : Verdict::Refused);
                    });
        });
    if (!queued) done(Verdict::Busy);
}

}  // namespace lmdaemon
