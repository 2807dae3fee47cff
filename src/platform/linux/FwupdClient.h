#pragma once
// Firmware updates through fwupd, with the library its own tools use: it fetches the vendors'
// signed metadata and the firmware cabinets, and the daemon checks each cabinet against that
// metadata before it flashes anything.

#include <QString>
#include <chrono>
#include <memory>
#include <vector>

namespace linuxbackend {

class FwupdClient {
public:
    // A call that has not answered after `limit` is cancelled and fails.
    explicit FwupdClient(std::chrono::milliseconds limit);
    ~FwupdClient();
    FwupdClient(const FwupdClient&) = delete;
    FwupdClient& operator=(const FwupdClient&) = delete;

    struct Upgrade {
        QString id;
        QString title;  // "device version"
    };

    // Refreshes the metadata of every enabled download remote, then finds the newest release for
    // each updatable device. Only fwupd's "nothing to do" means no upgrade; every other error,
    // fwupd missing included, fails the search.
    bool findUpgrades(std::vector<Upgrade>& found);
    // Downloads the cabinet of an upgrade found by the last search and has fwupd install it.
    bool install(const QString& id);
    // Why the last call failed, in fwupd's words where it gave them.
    QString lastError() const;

    static QString serviceName() { return QStringLiteral("org.freedesktop.fwupd"); }

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace linuxbackend
