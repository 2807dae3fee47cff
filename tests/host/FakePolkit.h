#pragma once
// polkit's Authority with a fixed answer. Each check is logged as
// "CheckAuthorization <kind> <pid> <start-time> <action> <flags> <cancellation id>".

#include "FakeService.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QVariantMap>

namespace hosttest {

struct PolkitSubject {
    QString kind;
    QVariantMap details;
};

// (bba{ss}): is_authorized, is_challenge, details
struct PolkitResult {
    bool isAuthorized = false;
    bool isChallenge = false;
    QMap<QString, QString> details;
};

inline QDBusArgument& operator<<(QDBusArgument& arg, const PolkitSubject& s) {
    arg.beginStructure();
    arg << s.kind << s.details;
    arg.endStructure();
    return arg;
}

inline const QDBusArgument& operator>>(const QDBusArgument& arg, PolkitSubject& s) {
    arg.beginStructure();
    arg >> s.kind >> s.details;
    arg.endStructure();
    return arg;
}

inline QDBusArgument& operator<<(QDBusArgument& arg, const PolkitResult& r) {
    arg.beginStructure();
    arg << r.isAuthorized << r.isChallenge << r.details;
    arg.endStructure();
    return arg;
}

inline const QDBusArgument& operator>>(const QDBusArgument& arg, PolkitResult& r) {
    arg.beginStructure();
    arg >> r.isAuthorized >> r.isChallenge >> r.details;
    arg.endStructure();
    return arg;
}

}  // namespace hosttest

Q_DECLARE_METATYPE(hosttest::PolkitSubject)
Q_DECLARE_METATYPE(hosttest::PolkitResult)

namespace hosttest {

class FakePolkit : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PolicyKit1.Authority")
public:
    // Actions authorized whatever the fixed answer says (set before the fake is exported).
    QStringList authorizeOnly;

    FakePolkit(CallLog& log, bool authorized) : m_log(log), m_authorized(authorized) {
        qDBusRegisterMetaType<PolkitSubject>();
        qDBusRegisterMetaType<PolkitResult>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
    }

public Q_SLOTS:
    // Qualified names: the bus finds the slot's types by the names written here.
    hosttest::PolkitResult CheckAuthorization(const hosttest::PolkitSubject& subject, const QString& actionId,
                                              const QMap<QString, QString>& details, uint flags,
                                              const QString& cancellationId) {
        m_log.add(QStringLiteral("CheckAuthorization %1 %2 %3 %4 %5 %6%7")
                      .arg(subject.kind, subject.details.value(QStringLiteral("pid")).toString(),
                           subject.details.value(QStringLiteral("start-time")).toString(), actionId,
                           QString::number(flags), cancellationId,
                           details.isEmpty() ? QString() : QStringLiteral(" +")));
        // The types matter to polkit: a pid other than uint32 or a start time other than uint64
        // is not a unix-process subject.
        if (subject.kind == u"system-bus-name") {
            if (subject.details.value(QStringLiteral("name")).metaType() != QMetaType::fromType<QString>())
                m_log.add(QStringLiteral("bad subject types"));
        } else if (subject.details.value(QStringLiteral("pid")).metaType() != QMetaType::fromType<uint>() ||
                   subject.details.value(QStringLiteral("start-time")).metaType() != QMetaType::fromType<qulonglong>()) {
            m_log.add(QStringLiteral("bad subject types"));
        }
        if (authorizeOnly.contains(actionId)) return PolkitResult{true, false, {}};
        return PolkitResult{m_authorized, false, {}};
    }

private:
    CallLog& m_log;
    bool m_authorized;
};

}  // namespace hosttest
