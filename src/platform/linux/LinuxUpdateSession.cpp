/*
 * Routes update work to two daemons. kindOf reads the search criteria, and search asks fwupd for
 * drivers and PackageKit otherwise. Ids found by fwupd are remembered, so download and install can
 * tell firmware from packages later. Each failure keeps the failing daemon's error, with the
 * daemon's name in front, as the session's last error.
 */
#include "platform/linux/LinuxUpdateSession.h"

#include "platform/linux/PrintableText.h"

namespace linuxbackend {

bool LinuxUpdateSession::packagesFailed() {
    m_lastError = printableText(QStringLiteral("PackageKit: ") + m_packages.lastError());
    return false;
}

bool LinuxUpdateSession::firmwareFailed() {
    m_lastError = printableText(QStringLiteral("fwupd: ") + m_firmware.lastError());
    return false;
}

LinuxUpdateSession::Kind LinuxUpdateSession::kindOf(const QString& criteria) {
    // Drivers is tested first. "Type='Driver' and IsAssigned=1" is Drivers, "IsAssigned=1" alone
    // is Security, and anything else, including empty criteria, is Software.
    if (criteria.contains(QLatin1String("Type='Driver'"), Qt::CaseInsensitive)) return Kind::Drivers;
    if (criteria.contains(QLatin1String("IsAssigned=1"), Qt::CaseInsensitive)) return Kind::Security;
    return Kind::Software;
}

bool LinuxUpdateSession::search(const QString& criteria, std::vector<platform::Update>& found) {
    found.clear();
    const Kind kind = kindOf(criteria);
    // On failure, packagesFailed keeps the error and yields false.
    if (kind != Kind::Drivers) return m_packages.search(kind == Kind::Security, found) || packagesFailed();
    std::vector<FwupdClient::Upgrade> upgrades;
    if (!m_firmware.findUpgrades(upgrades)) return firmwareFailed();
    for (const FwupdClient::Upgrade& upgrade : upgrades) {
        // Ids are never removed, so a later update with the same id is treated as firmware.
        m_firmwareIds.insert(upgrade.id);
        found.push_back(platform::Update{upgrade.title, false, upgrade.id});
    }
    return true;
}

bool LinuxUpdateSession::download(std::vector<platform::Update>& updates) {
    QStringList packages;
    for (const platform::Update& u : updates)
        if (!isFirmware(u)) packages << u.id;
    QSet<QString> fetched;
    // PackageKit is asked even when the list is empty, as when every update is firmware.
    if (!m_packages.download(packages, fetched)) return packagesFailed();
    for (platform::Update& u : updates)
        if (isFirmware(u) || fetched.contains(u.id)) u.isDownloaded = true;
    return true;
}

bool LinuxUpdateSession::install(const std::vector<platform::Update>& updates) {
    QStringList packages;
    for (const platform::Update& u : updates) {
        // Firmware is installed one by one in list order. The first failure stops the call before
        // any package is installed, and packages go in only after all firmware.
        if (!isFirmware(u))
            packages << u.id;
        else if (!m_firmware.install(u.id))
            return firmwareFailed();
    }
    return m_packages.install(packages) || packagesFailed();
}

}  // namespace linuxbackend
