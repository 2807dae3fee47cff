#include "platform/linux/LinuxUpdateSession.h"

namespace linuxbackend {

LinuxUpdateSession::Kind LinuxUpdateSession::kindOf(const QString& criteria) {
    if (criteria.contains(QLatin1String("Type='Driver'"), Qt::CaseInsensitive)) return Kind::Drivers;
    if (criteria.contains(QLatin1String("IsAssigned=1"), Qt::CaseInsensitive)) return Kind::Security;
    return Kind::Software;
}

bool LinuxUpdateSession::search(const QString& criteria, std::vector<platform::Update>& found) {
    found.clear();
    const Kind kind = kindOf(criteria);
    if (kind != Kind::Drivers) return m_packages.search(kind == Kind::Security, found);
    std::vector<FwupdClient::Upgrade> upgrades;
    if (!m_firmware.findUpgrades(upgrades)) return false;
    for (const FwupdClient::Upgrade& upgrade : upgrades) {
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
    if (!m_packages.download(packages, fetched)) return false;
    for (platform::Update& u : updates)
        if (isFirmware(u) || fetched.contains(u.id)) u.isDownloaded = true;
    return true;
}

bool LinuxUpdateSession::install(const std::vector<platform::Update>& updates) {
    QStringList packages;
    for (const platform::Update& u : updates) {
        if (!isFirmware(u))
            packages << u.id;
        else if (!m_firmware.install(u.id))
            return false;
    }
    return m_packages.install(packages);
}

}  // namespace linuxbackend
