#pragma once
// PackageKit with a fixed list of available updates; each transaction reports its packages and
// finishes on its own thread, as the daemon does, after answering the call.

#include "FakeService.h"

#include <QDBusObjectPath>
#include <QTimer>
#include <vector>

namespace hosttest {

struct FakePackage {
    uint info;  // 8 security, 5 normal
    QString id;
    QString summary;
};

class FakeTransaction : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit.Transaction")
public:
    FakeTransaction(CallLog& log, const std::vector<FakePackage>& packages, bool fails)
        : m_log(log), m_packages(packages), m_fails(fails) {}

public Q_SLOTS:
    void GetUpdates(qulonglong filter) {
        m_log.add(QStringLiteral("GetUpdates %1").arg(filter));
        finishLater(true);
    }
    void DownloadPackages(bool storeInCache, const QStringList& ids) {
        m_log.add(QStringLiteral("DownloadPackages %1 %2").arg(QString::number(storeInCache), ids.join(u',')));
        finishLater(false);
    }
    void UpdatePackages(qulonglong flags, const QStringList& ids) {
        m_log.add(QStringLiteral("UpdatePackages %1 %2").arg(QString::number(flags), ids.join(u',')));
        finishLater(false);
    }

Q_SIGNALS:
    void Package(uint info, const QString& packageId, const QString& summary);
    void ErrorCode(uint code, const QString& details);
    void Finished(uint exit, uint runtime);

private:
    void finishLater(bool listPackages) {
        QTimer::singleShot(0, this, [this, listPackages] {
            if (m_fails) {
                Q_EMIT ErrorCode(3, QStringLiteral("no network"));
                Q_EMIT Finished(2, 0);
                return;
            }
            if (listPackages)
                for (const FakePackage& p : m_packages) Q_EMIT Package(p.info, p.id, p.summary);
            Q_EMIT Finished(1, 10);
        });
    }
    CallLog& m_log;
    std::vector<FakePackage> m_packages;
    bool m_fails;
};

class FakePackageKit : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit")
public:
    FakePackageKit(CallLog& log, FakeService& service) : m_log(log), m_service(service) {}
    std::vector<FakePackage> packages;
    bool failTransactions = false;

public Q_SLOTS:
    QDBusObjectPath CreateTransaction() {
        const QString path = QStringLiteral("/org/freedesktop/PackageKit/transaction/%1").arg(++m_count);
        auto* transaction = new FakeTransaction(m_log, packages, failTransactions);
        transaction->setParent(this);
        m_service.connection().registerObject(path, transaction,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        return QDBusObjectPath(path);
    }

private:
    CallLog& m_log;
    FakeService& m_service;
    int m_count = 0;
};

}  // namespace hosttest
