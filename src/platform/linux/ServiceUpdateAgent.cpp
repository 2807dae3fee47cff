/*
 * Hands update searches, downloads and installs to the machine's service over the system bus,
 * instead of running them in this process. createSession returns a ServiceUpdateSession only when
 * the bus is connected; otherwise it records the reason in m_whyMissing. Each session method goes
 * through call, which clears and then sets m_lastError, so lastError describes only the latest
 * call.
 */
#include "platform/linux/ServiceUpdateAgent.h"

#include "platform/linux/DBusCall.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/SystemService.h"

#include <QDBusArgument>
#include <QSet>
#include <QStringList>

namespace linuxbackend {

namespace {

// A search refreshes the sources; a download or install may take the update daemons' hour and more.
constexpr int kUpdateCallTimeout_ms = 3 * 3600 * 1000;

class ServiceUpdateSession : public platform::UpdateSession {
public:
    explicit ServiceUpdateSession(const QDBusConnection& bus) : m_bus(bus) {}

    bool search(const QString& criteria, std::vector<platform::Update>& found) override {
        const QDBusMessage reply = call(QStringLiteral("SearchUpdates"), {criteria});
        // found keeps its old contents when the call fails.
        if (!succeeded(reply) || reply.arguments().isEmpty()) return false;
        found.clear();
        // The reply is read as an array of (id, title) structures, and each one becomes an update
        // with that title and id.
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString id;
            QString title;
            list.beginStructure();
            list >> id >> title;
            list.endStructure();
            found.push_back(platform::Update{title, false, id});
        }
        list.endArray();
        return true;
    }

    bool download(std::vector<platform::Update>& updates) override {
        const QDBusMessage reply = call(QStringLiteral("DownloadUpdates"), {idsOf(updates)});
        if (!succeeded(reply)) return false;
        // The reply lists the ids that were downloaded. Only updates whose id appears there are
        // marked; the others keep their flag.
        const QStringList downloaded = firstValue(reply).toStringList();
        const QSet<QString> done(downloaded.cbegin(), downloaded.cend());
        for (platform::Update& update : updates)
            if (done.contains(update.id)) update.isDownloaded = true;
        return true;
    }

    bool install(const std::vector<platform::Update>& updates) override {
        return succeeded(call(QStringLiteral("InstallUpdates"), {idsOf(updates)}));
    }

    QString lastError() const override { return m_lastError; }

private:
    static QStringList idsOf(const std::vector<platform::Update>& updates) {
        QStringList ids;
        for (const platform::Update& update : updates) ids << update.id;
        return ids;
    }

    QDBusMessage call(const QString& method, const QVariantList& args) {
        const QDBusMessage reply =
            callMethod(m_bus, QString(systemservice::kBusName), QString(systemservice::kObjectPath),
                       QString(systemservice::kInterface), method, args, kUpdateCallTimeout_ms);
        // Cleared before each result is examined, so a success does not report the previous
        // failure.
        m_lastError.clear();
        if (!succeeded(reply)) {
            qCDebug(lcLinux, "the privileged part refused %s: %s %s", qUtf8Printable(method),
                    qUtf8Printable(reply.errorName()), qUtf8Printable(reply.errorMessage()));
            m_lastError = QStringLiteral("the machine's service: ") + reply.errorMessage();
        }
        return reply;
    }

    QDBusConnection m_bus;
    QString m_lastError;
};

}  // namespace

std::unique_ptr<platform::UpdateSession> ServiceUpdateAgent::createSession() {
    m_whyMissing.clear();
    // The message names the service and adds the bus's own error when it has one.
    if (!m_bus.isConnected()) {
        const QString error = m_bus.lastError().message();
        m_whyMissing = QStringLiteral(
                           "the machine's service (%1), which installs the updates through PackageKit and "
                           "fwupd, is looked for on the system bus, which cannot be reached")
                           .arg(QString(systemservice::kBusName)) +
                       (error.isEmpty() ? QString() : QStringLiteral(": ") + error);
        qCDebug(lcLinux).noquote() << "no update agent:" << m_whyMissing;
        return nullptr;
    }
    return std::make_unique<ServiceUpdateSession>(m_bus);
}

}  // namespace linuxbackend
