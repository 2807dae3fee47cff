/*
 * Builds polkit's CheckAuthorization call by hand and reads its reply. The subject is marshalled
 * as a structure of the kind and a map of strings to variants. The details follow as an empty
 * string map, then the flags word and an empty cancellation id.
 */
#include "platform/linux/PolkitCheck.h"

#include <QDBusArgument>
#include <QDBusVariant>

namespace linuxbackend::polkit {

namespace {
constexpr uint kAllowUserInteractionFlag = 1;
}

QDBusMessage checkAuthorization(const QString& subjectKind, const QVariantMap& subjectDetails, const QString& action,
                                bool allowUserInteraction) {
    QDBusArgument subject;
    subject.beginStructure();
    subject << subjectKind;
    subject.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    for (auto it = subjectDetails.constBegin(); it != subjectDetails.constEnd(); ++it) {
        subject.beginMapEntry();
        // Each value is wrapped as a variant, so the map's values keep their own types, such as a
        // uint pid and a quint64 start-time.
        subject << it.key() << QDBusVariant(it.value());
        subject.endMapEntry();
    }
    subject.endMap();
    subject.endStructure();
    QDBusArgument details;
    details.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    details.endMap();
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.PolicyKit1"), QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
        QStringLiteral("org.freedesktop.PolicyKit1.Authority"), QStringLiteral("CheckAuthorization"));
    request.setArguments({QVariant::fromValue(subject), action, QVariant::fromValue(details),
                          allowUserInteraction ? kAllowUserInteractionFlag : 0u, QString()});
    return request;
}

bool authorized(const QDBusMessage& reply) {
    // An error reply, or a reply without arguments, counts as not authorized.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    // The result is (is_authorized, is_challenge, details); only the first counts. Ending the
    // structure releases what beginning it took (a demarshaller and a reference to the message).
    const QDBusArgument result = reply.arguments().constFirst().value<QDBusArgument>();
    bool isAuthorized = false;
    result.beginStructure();
    result >> isAuthorized;
    result.endStructure();
    return isAuthorized;
}

}  // namespace linuxbackend::polkit
