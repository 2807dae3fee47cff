/*
 * Runs PackageKit's search, download and install, each as a transaction of its own through run,
 * which keeps a failed transaction's error in m_lastError. The isPackageId check stands before
 * every download and install, and it also filters what search returns, so only ids of four fields
 * with a name reach the daemon. titleOf turns each kept id and its summary into the update's
 * title.
 */
#include "platform/linux/PackageKitSession.h"

#include "platform/linux/LinuxLog.h"
#include "platform/linux/PrintableText.h"

namespace linuxbackend {

namespace {

// PackageKit's info kinds and bit fields (a bit field holds 1 << kind).
constexpr uint kInfoSecurity = 8;
constexpr uint kInfoBlocked = 9;
constexpr qulonglong kFilterNone = 1u << 1;
constexpr qulonglong kOnlyTrusted = 1u << 1;
constexpr qulonglong kOnlyDownload = 1u << 3;
constexpr bool kForceRefresh = false;

// "name;version;arch;data", the name not empty, as the daemon itself checks an id it is given.
bool isPackageId(const QString& id) {
    // split keeps empty fields, so "vim;;;" passes with four parts, while "vim;9.0;x86_64" (three
    // parts) and ";9.0;x86_64;repo" (no name) fail.
    const QStringList parts = id.split(u';');
    return parts.size() == 4 && !parts[0].isEmpty();
}

// "name;version;arch;repo" -> "name version (summary)"
QString titleOf(const QString& id, const QString& summary) {
    // Example: "vim;9.0;x86_64;updates" with the summary "Vi IMproved" gives "vim 9.0 (Vi
    // IMproved)"; an empty version or summary drops its part.
    const QStringList parts = id.split(u';');
    QString title = parts.value(0);
    if (parts.size() > 1 && !parts[1].isEmpty()) title += u' ' + parts[1];
    if (!summary.isEmpty()) title += QStringLiteral(" (") + summary + u')';
    return title;
}

}  // namespace

bool PackageKitSession::run(PackageKitTransaction& transaction, const QString& method, const QVariantList& args) {
    if (transaction.run(method, args)) return true;
    // Only a failure sets m_lastError; a successful run leaves the previous error in place.
    m_lastError = transaction.error();
    qCDebug(lcLinux).noquote() << "PackageKit:" << m_lastError;
    return false;
}

bool PackageKitSession::refuseMalformed(const QStringList& ids) {
    for (const QString& id : ids) {
        if (isPackageId(id)) continue;
        m_lastError = QStringLiteral("refused the malformed package id \"%1\"").arg(id);
        // The id comes from the daemon or a caller, so its control characters are escaped before
        // logging; the first bad id ends the loop.
        qCDebug(lcLinux).noquote() << "PackageKit:" << printableText(m_lastError);
        return true;
    }
    return false;
}

bool PackageKitSession::search(bool securityOnly, std::vector<platform::Update>& found) {
    // Cleared first, so a failed refresh or update listing leaves found empty.
    found.clear();
    PackageKitTransaction refresh(m_bus, m_limit);
    if (!run(refresh, QStringLiteral("RefreshCache"), {kForceRefresh})) return false;
    PackageKitTransaction updates(m_bus, m_limit);
    if (!run(updates, QStringLiteral("GetUpdates"), {kFilterNone})) return false;
    for (const PackageKitTransaction::Package& p : updates.packages()) {
        // Blocked updates are always skipped; with securityOnly, every kind other than security is
        // skipped too.
        if (p.info == kInfoBlocked || (securityOnly && p.info != kInfoSecurity)) continue;
        // An id the daemon would not take back is no update we could download or install.
        if (refuseMalformed({p.id})) continue;
        found.push_back(platform::Update{titleOf(p.id, p.summary), false, p.id});
    }
    return true;
}

bool PackageKitSession::download(const QStringList& ids, QSet<QString>& fetched) {
    fetched.clear();
    if (ids.isEmpty()) return true;
    if (refuseMalformed(ids)) return false;
    PackageKitTransaction transaction(m_bus, m_limit);
    if (!run(transaction, QStringLiteral("UpdatePackages"), {kOnlyTrusted | kOnlyDownload, ids})) return false;
    for (const PackageKitTransaction::Package& p : transaction.packages())
        if (ids.contains(p.id)) fetched.insert(p.id);
    return true;
}

bool PackageKitSession::install(const QStringList& ids) {
    // An empty list succeeds without asking the daemon, as in download.
    if (ids.isEmpty()) return true;
    if (refuseMalformed(ids)) return false;
    PackageKitTransaction transaction(m_bus, m_limit);
    return run(transaction, QStringLiteral("UpdatePackages"), {kOnlyTrusted, ids});
}

}  // namespace linuxbackend
