#pragma once
// polkit's CheckAuthorization as the programs and the privileged part ask it: the request for a
// subject (a process of this machine, or a bus name) and the answer read from its reply.

#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

namespace linuxbackend::polkit {

// subjectKind "unix-process" with "pid" (uint) and "start-time" (quint64), or "system-bus-name"
// with "name"; the values go as polkit wants their types.
QDBusMessage checkAuthorization(const QString& subjectKind, const QVariantMap& subjectDetails, const QString& action,
                                bool allowUserInteraction);
// Whether the reply says is_authorized; false for an error reply.
bool authorized(const QDBusMessage& reply);

}  // namespace linuxbackend::polkit
