#pragma once
#include "platform/UpdateAgent.h"
#include "platform/linux/FwupdClient.h"
#include "platform/linux/PackageKitSession.h"

#include <QSet>

namespace linuxbackend {

// One update session of the update programs. The search criteria choose the source: driver
// updates are the firmware that fwupd offers, security and software updates the packages that
// PackageKit offers (only its security updates, or all of them).
class LinuxUpdateSession : public platform::UpdateSession {
public:
    // `limit` bounds each transaction or call of the daemons; one that never ends fails.
    LinuxUpdateSession(const QDBusConnection& systemBus, std::chrono::milliseconds limit)
        : m_packages(systemBus, limit), m_firmware(limit) {}

    bool search(const QString& criteria, std::vector<platform::Update>& found) override;
    // Firmware is fetched by its install, which checks it; it counts as downloaded here.
    bool download(std::vector<platform::Update>& updates) override;
    bool install(const std::vector<platform::Update>& updates) override;
    // The daemon's words, as one printable line.
    QString lastError() const override { return m_lastError; }

    enum class Kind { Security, Software, Drivers };
    static Kind kindOf(const QString& criteria);

private:
    // Keeps the failing daemon's last error; returns false.
    bool packagesFailed();
    bool firmwareFailed();
    bool isFirmware(const platform::Update& update) const { return m_firmwareIds.contains(update.id); }

    PackageKitSession m_packages;
    FwupdClient m_firmware;
    QSet<QString> m_firmwareIds;  // of every driver search so far
    QString m_lastError;
};

}  // namespace linuxbackend
