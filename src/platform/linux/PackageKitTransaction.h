#pragma once
// One PackageKit transaction, followed from its creation until it finishes. The daemon accepts
// calls on a transaction only from the connection that created it, so every call goes through
// the one connection given here.

#include <QDBusConnection>
#include <QString>
#include <QVariantList>
#include <chrono>
#include <vector>

namespace linuxbackend {

class PackageKitTransaction {
public:
    // A transaction that has not finished after `limit` is cancelled and fails.
    PackageKitTransaction(const QDBusConnection& bus, std::chrono::milliseconds limit) : m_bus(bus), m_limit(limit) {}

    struct Package {
        uint info = 0;  // PackageKit's info kind, without the severity it may carry in the high bits
        QString id;
        QString summary;
    };

    // Creates the transaction, gives it the hints of an unattended client, calls `method` on it and
    // waits, processing events, until it finishes. True when it finished with success and reported
    // no error on the way.
    bool run(const QString& method, const QVariantList& args);

    // The Package signals of the transaction, in order.
    const std::vector<Package>& packages() const { return m_packages; }
    // Why the transaction failed: the daemon's error code and details, or what went wrong on the bus.
    const QString& error() const { return m_error; }

    static QString serviceName() { return QStringLiteral("org.freedesktop.PackageKit"); }

private:
    QDBusConnection m_bus;
    std::chrono::milliseconds m_limit;
    std::vector<Package> m_packages;
    QString m_error;
};

}  // namespace linuxbackend
