#pragma once
#include "platform/UpdateAgent.h"
#include "platform/linux/FwupdClient.h"

#include <QDBusConnection>
#include <QHash>
#include <QVariantList>
#include <functional>

class QDBusMessage;

namespace linuxbackend {

// One update session: each search, download and install is a PackageKit transaction of its own,
// followed until it finishes. Any error of the bus or of the transaction fails the call.
// Driver updates are firmware, which fwupd offers and installs; PackageKit never sees them.
class PackageKitSession : public platform::UpdateSession {
public:
    explicit PackageKitSession(const QDBusConnection& bus) : m_bus(bus), m_fwupd(bus) {}

    bool search(const QString& criteria, std::vector<platform::Update>& found) override;
    bool download(std::vector<platform::Update>& updates) override;
    bool install(const std::vector<platform::Update>& updates) override;

    static QString serviceName() { return QStringLiteral("org.freedesktop.PackageKit"); }

    // Which PackageKit updates a criteria text of the update programs asks for.
    enum class Kind { Security, Software, Drivers };
    static Kind kindOf(const QString& criteria);

    // How long a transaction may run before it counts as failed.
    void setTransactionTimeout(int timeout_ms) { m_transactionTimeout_ms = timeout_ms; }

private:
    // Creates a transaction, calls `method` on it and waits for Finished; `onPackage` sees each
    // Package signal. True when the transaction finished with success.
    bool run(const QString& method, const QVariantList& args,
             const std::function<void(uint info, const QString& id, const QString& summary)>& onPackage);

    bool isFirmware(const platform::Update& update) const { return m_firmware.contains(update.id); }

    QDBusConnection m_bus;
    FwupdClient m_fwupd;
    QHash<QString, FwupdClient::Upgrade> m_firmware;  // by update id, of every driver search so far
    int m_transactionTimeout_ms = 3600000;
};

}  // namespace linuxbackend
