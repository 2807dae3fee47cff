#include "platform/linux/PackageKitSession.h"

#include "platform/linux/DBusCall.h"
#include "platform/linux/DBusSignal.h"

#include <QDBusObjectPath>
#include <QEventLoop>
#include <QTimer>

namespace linuxbackend {

namespace {

const QString kTransaction = QStringLiteral("org.freedesktop.PackageKit.Transaction");
constexpr uint kInfoSecurity = 8;
constexpr uint kExitSuccess = 1;
constexpr qulonglong kFilterNone = 1u << 1;

// "name;version;arch;repo" -> "name version"
QString titleOf(const QString& id, const QString& summary) {
    const QStringList parts = id.split(u';');
    QString title = parts.value(0);
    if (parts.size() > 1 && !parts[1].isEmpty()) title += u' ' + parts[1];
    if (!summary.isEmpty()) title += QStringLiteral(" (") + summary + u')';
    return title;
}

}  // namespace

PackageKitSession::Kind PackageKitSession::kindOf(const QString& criteria) {
    if (criteria.contains(QLatin1String("Type='Driver'"), Qt::CaseInsensitive)) return Kind::Drivers;
    if (criteria.contains(QLatin1String("IsAssigned=1"), Qt::CaseInsensitive)) return Kind::Security;
    return Kind::Software;
}

bool PackageKitSession::run(const QString& method, const QVariantList& args,
                            const std::function<void(uint, const QString&, const QString&)>& onPackage) {
    const QString path =
        firstValue(callMethod(m_bus, serviceName(), QStringLiteral("/org/freedesktop/PackageKit"),
                              QStringLiteral("org.freedesktop.PackageKit"), QStringLiteral("CreateTransaction")))
            .value<QDBusObjectPath>()
            .path();
    if (path.isEmpty()) return false;

    QEventLoop loop;
    bool finished = false;
    bool failed = false;
    const auto stop = [&] {
        finished = true;
        loop.quit();
    };
    DBusSignal package(m_bus, serviceName(), path, kTransaction, QStringLiteral("Package"), [&](const QDBusMessage& m) {
        const QVariantList a = m.arguments();
        if (a.size() >= 3 && onPackage) onPackage(a[0].toUInt(), a[1].toString(), a[2].toString());
    });
    DBusSignal error(m_bus, serviceName(), path, kTransaction, QStringLiteral("ErrorCode"),
                     [&](const QDBusMessage&) { failed = true; });
    DBusSignal done(m_bus, serviceName(), path, kTransaction, QStringLiteral("Finished"), [&](const QDBusMessage& m) {
        if (m.arguments().value(0).toUInt() != kExitSuccess) failed = true;
        stop();
    });
    if (!package.isConnected() || !error.isConnected() || !done.isConnected()) return false;
    if (!succeeded(callMethod(m_bus, serviceName(), path, kTransaction, method, args))) return false;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        failed = true;
        loop.quit();
    });
    timeout.start(m_transactionTimeout_ms);
    if (!finished) loop.exec();
    return finished && !failed;
}

bool PackageKitSession::search(const QString& criteria, std::vector<platform::Update>& found) {
    found.clear();
    const Kind kind = kindOf(criteria);
    if (kind == Kind::Drivers) {
        std::vector<FwupdClient::Upgrade> upgrades;
        if (!m_fwupd.findUpgrades(upgrades)) return false;
        for (const FwupdClient::Upgrade& upgrade : upgrades) {
            const QString id = QStringLiteral("fwupd;%1;%2").arg(upgrade.deviceId, upgrade.version);
            m_firmware.insert(id, upgrade);
            found.push_back(platform::Update{upgrade.title(), false, id});
        }
        return true;
    }
    std::vector<platform::Update> updates;
    const bool ok =
        run(QStringLiteral("GetUpdates"), {kFilterNone}, [&](uint info, const QString& id, const QString& summary) {
            if (kind == Kind::Security && info != kInfoSecurity) return;
            updates.push_back(platform::Update{titleOf(id, summary), false, id});
        });
    if (ok) found = std::move(updates);
    return ok;
}

bool PackageKitSession::download(std::vector<platform::Update>& updates) {
    QStringList ids;
    for (const platform::Update& u : updates)
        if (!isFirmware(u)) ids << u.id;
    if (!ids.isEmpty() && !run(QStringLiteral("DownloadPackages"), {true, ids}, {})) return false;
    // Firmware is not fetched ahead: fwupd is handed its cabinet at install time.
    for (platform::Update& u : updates) u.isDownloaded = true;
    return true;
}

bool PackageKitSession::install(const std::vector<platform::Update>& updates) {
    QStringList ids;
    for (const platform::Update& u : updates) {
        if (!isFirmware(u))
            ids << u.id;
        else if (!m_fwupd.install(m_firmware.value(u.id)))
            return false;
    }
    return ids.isEmpty() || run(QStringLiteral("UpdatePackages"), {qulonglong(0), ids}, {});
}

}  // namespace linuxbackend
