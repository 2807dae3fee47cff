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
// the error is written to the debug log. A package id that is empty or malformed is never passed
// on: the search leaves its update out, and a download or install that is given one fails.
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
    // Why the last call failed: the daemon's error, or what was refused before asking it.
    const QString& lastError() const { return m_lastError; }

private:
    // Runs one transaction; a failure goes to the debug log with the daemon's own words.
    bool run(PackageKitTransaction& transaction, const QString& method, const QVariantList& args);
    // True when one of the ids is no package id ("name;version;arch;data"); it goes to the debug log.
    bool refuseMalformed(const QStringList& ids);

    QDBusConnection m_bus;
    std::chrono::milliseconds m_limit;
    QString m_lastError;
};

}  // namespace linuxbackend
