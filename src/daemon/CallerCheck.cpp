#include "daemon/CallerCheck.h"

#include "daemon/DaemonLog.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace lmdaemon {

namespace {
constexpr uint kAllowUserInteraction = 1;
// An administrator may take a while to type the password into polkit's dialog.
constexpr int kInteractiveTimeout_ms = 300000;
constexpr int kQuietTimeout_ms = 25000;
}  // namespace

CallerCheck::CallerCheck(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {}

std::optional<uint> CallerCheck::uid(const QString& sender) const {
    const QDBusReply<uint> reply = m_bus.interface()->serviceUid(sender);
    if (!reply.isValid()) {
        qCDebug(lcDaemon, "the bus cannot tell the user of %s: %s", qUtf8Printable(sender),
                qUtf8Printable(reply.error().message()));
        return std::nullopt;
    }
    return reply.value();
}

void CallerCheck::authorize(const QString& sender, const QString& action, bool interactive,
                            std::function<void(bool)> done) {
    if (m_rootTrusted && uid(sender) == 0u) {
        done(true);
        return;
    }
    QDBusArgument subject;
    subject.beginStructure();
    subject << QStringLiteral("system-bus-name");
    subject.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    subject.beginMapEntry();
    subject << QStringLiteral("name") << QDBusVariant(sender);
    subject.endMapEntry();
    subject.endMap();
    subject.endStructure();
    QDBusArgument details;
    details.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    details.endMap();

    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.PolicyKit1"), QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
        QStringLiteral("org.freedesktop.PolicyKit1.Authority"), QStringLiteral("CheckAuthorization"));
    request.setArguments({QVariant::fromValue(subject), action, QVariant::fromValue(details),
                          interactive ? kAllowUserInteraction : 0u, QString()});
    auto* watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(request, interactive ? kInteractiveTimeout_ms : kQuietTimeout_ms), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, action, sender, done = std::move(done)] {
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                bool authorized = false;
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    // (is_authorized, is_challenge, details): only the first counts.
                    const QDBusArgument result = reply.arguments().constFirst().value<QDBusArgument>();
                    result.beginStructure();
                    result >> authorized;
                    result.endStructure();
                } else {
                    qCDebug(lcDaemon, "polkit did not answer for %s: %s %s", qUtf8Printable(action),
                            qUtf8Printable(reply.errorName()), qUtf8Printable(reply.errorMessage()));
                }
                qCDebug(lcDaemon, "%s %s for %s", qUtf8Printable(sender), authorized ? "authorized" : "refused",
                        qUtf8Printable(action));
                done(authorized);
            });
}

}  // namespace lmdaemon
