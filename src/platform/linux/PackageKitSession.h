#pragma once
#include "platform/UpdateAgent.h"
#include "platform/linux/PackageKitTransaction.h"

#include <QDBusConnection>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <vector>

namespace linuxbackend {

// Package updates through PackageKit: each search, download and install is a transaction of its
// own (see PackageKitTransaction). Any error of the bus or of a transaction fails the call, and
// the error is written to the debug log.
class PackageKitSession {
public:
    PackageKitSession(const QDBusConnection& bus, std::chrono::milliseconds transactionLimit)
        : m_bus(bus), m_limit(transactionLimit) {}

    // Refreshes the package lists (when they are old) and finds the updates that can be installed:
    // all of them, or only those PackageKit marks as security updates. Blocked updates are left out.
    bool search(bool securityOnly, std::vector<platform::Update>& found);
    // Fetches the packages as an update of them would, new dependencies included, without installing
    // anything. `fetched` gets the requested packages that the transaction announced.
    bool download(const QStringList& ids, QSet<QString>& fetched);
    // Updates the packages; only packages from trusted sources are accepted.
    bool install(const QStringList& ids);

private:
    // Runs one transaction; a failure goes to the debug log with the daemon's own words.
    bool run(PackageKitTransaction& transaction, const QString& method, const QVariantList& args);

    QDBusConnection m_bus;
    std::chrono::milliseconds m_limit;
};

}  // namespace linuxbackend
