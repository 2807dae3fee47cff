#pragma once
// PackageKit with a fixed list of available updates. As the daemon does, a transaction answers
// calls only from the connection that created it, takes hints, runs one role and reports it with
// Package signals from its own thread after the call has been answered (a download-only update
// also fetches new dependencies), and ends with Finished; a role the test makes hang ends only
// when it is cancelled.

#include "FakeService.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSet>
#include <QTimer>
#include <functional>
#include <vector>

namespace hosttest {

struct FakePackage {
    uint info;  // 8 security, 5 normal, 9 blocked; a severity may sit in the high 16 bits
    QString id;
    QString summary;
};

// What the test sets up; read by the transactions on the service's thread.
struct FakePackageKitSetup {
    std::vector<FakePackage> packages;
    QSet<QString> failingRoles;  // these roles end with an error
    QSet<QString> erringRoles;   // these roles report an error, then finish with success all the same
    QSet<QString> hangingRoles;  // these roles never finish unless cancelled
    QSet<QString> unfetched;     // a download-only update does not fetch these
    QString newDependency = QStringLiteral("libnew;1.0;amd64;main");
    // Debian's policy: a desktop user's update asks for an administrator's password, which nobody
    // gives at night. When set, only connections it accepts may update; unset, anyone may.
    std::function<bool(const QString& sender)> mayUpdate;
};

class FakeTransaction : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit.Transaction")
public:
    static constexpr uint kInfoDownloading = 10;
    static constexpr uint kInfoUpdating = 11;
    static constexpr uint kInfoFinished = 18;
    static constexpr qulonglong kOnlyDownload = 1u << 3;

    FakeTransaction(CallLog& log, const FakePackageKitSetup& setup, const QString& creator)
        : m_log(log), m_setup(setup), m_creator(creator) {}

public Q_SLOTS:
    void SetHints(const QStringList& hints) {
        if (refused()) return;
        m_hints = hints;
    }
    void RefreshCache(bool force) { start(QStringLiteral("RefreshCache"), QString::number(force), {}); }
    void GetUpdates(qulonglong filter) { start(QStringLiteral("GetUpdates"), QString::number(filter), {}); }
    void UpdatePackages(qulonglong flags, const QStringList& ids) {
        if (m_setup.mayUpdate && !m_setup.mayUpdate(message().service())) {
            m_log.add(QStringLiteral("UpdatePackages not authorized"));
            sendErrorReply(QStringLiteral("org.freedesktop.PackageKit.Transaction.NotAuthorized"),
                           QStringLiteral("authentication is required"));
            return;
        }
        start(QStringLiteral("UpdatePackages"), QString::number(flags) + u' ' + ids.join(u','), [=, this] {
            for (const QString& id : ids) {
                if (flags & kOnlyDownload) {
                    if (m_setup.unfetched.contains(id)) continue;
                    Q_EMIT Package(kInfoDownloading, id, QString());
                } else {
                    Q_EMIT Package(kInfoUpdating, id, QString());
                }
                Q_EMIT Package(kInfoFinished, id, QString());
            }
            if (flags & kOnlyDownload) Q_EMIT Package(kInfoDownloading, m_setup.newDependency, QString());
        });
    }
    void Cancel() {
        if (refused()) return;
        m_log.add(QStringLiteral("Cancel"));
        QTimer::singleShot(0, this, [this] {
            Q_EMIT ErrorCode(kErrorCancelled, QStringLiteral("The task was stopped successfully"));
            Q_EMIT Finished(kExitCancelled, 0);
        });
    }

Q_SIGNALS:
    void Package(uint info, const QString& packageId, const QString& summary);
    void ErrorCode(uint code, const QString& details);
    void Finished(uint exit, uint runtime);

private:
    static constexpr uint kExitSuccess = 1;
    static constexpr uint kExitFailed = 2;
    static constexpr uint kExitCancelled = 3;
    static constexpr uint kErrorNoNetwork = 2;
    static constexpr uint kErrorCancelled = 17;

    bool refused() {
        if (message().service() == m_creator) return false;
        m_log.add(QStringLiteral("refused a call from another connection"));
        sendErrorReply(QStringLiteral("org.freedesktop.PackageKit.Transaction.RefusedByPolicy"),
                       QStringLiteral("sender does not match"));
        return true;
    }

    // Logs the role with the hints it runs under, answers the call, then reports the work.
    void start(const QString& role, const QString& args, const std::function<void()>& report) {
        if (refused()) return;
        m_log.add(QStringLiteral("%1 %2 [%3]").arg(role, args, m_hints.join(u',')));
        if (m_setup.hangingRoles.contains(role)) return;
        QTimer::singleShot(0, this, [this, role, report] {
            if (m_setup.failingRoles.contains(role)) {
                Q_EMIT ErrorCode(kErrorNoNetwork, QStringLiteral("Cannot reach the repository"));
                Q_EMIT Finished(kExitFailed, 0);
                return;
            }
            if (m_setup.erringRoles.contains(role))
                Q_EMIT ErrorCode(kErrorNoNetwork, QStringLiteral("Cannot reach the repository"));
            if (role == u"GetUpdates")
                for (const FakePackage& p : m_setup.packages) Q_EMIT Package(p.info, p.id, p.summary);
            if (report) report();
            Q_EMIT Finished(kExitSuccess, 10);
        });
    }

    CallLog& m_log;
    const FakePackageKitSetup& m_setup;
    QString m_creator;
    QStringList m_hints;
};

class FakePackageKit : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit")
public:
    FakePackageKit(CallLog& log, FakeService& service, const FakePackageKitSetup& setup)
        : m_log(log), m_service(service), m_setup(setup) {}

public Q_SLOTS:
    QDBusObjectPath CreateTransaction() {
        const QString path = QStringLiteral("/org/freedesktop/PackageKit/transaction/%1").arg(++m_count);
        auto* transaction = new FakeTransaction(m_log, m_setup, message().service());
        transaction->setParent(this);
        m_service.connection().registerObject(path, transaction,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        return QDBusObjectPath(path);
    }

private:
    CallLog& m_log;
    FakeService& m_service;
    const FakePackageKitSetup& m_setup;
    int m_count = 0;
};

}  // namespace hosttest
