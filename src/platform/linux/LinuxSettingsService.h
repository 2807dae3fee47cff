#pragma once
#include "platform/SettingsService.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>
#include <utility>
#include <vector>

namespace linuxbackend {

// The settings database kept by the machine's privileged part (org.lullmeter.Lullmeter1 on the
// system bus). The token of a console login is kept here and sent with each write.
class LinuxSettingsService : public platform::SettingsService {
public:
    explicit LinuxSettingsService(const QDBusConnection& systemBus);

    std::optional<std::vector<Row>> readTable(const QString& table) override;
    Outcome writeFirstRow(const QString& table, const std::vector<ColumnValue>& values) override;
    bool logIn(const QString& typed) override;
    void logOut() override;
    Outcome resetPassword() override;
    bool stampMaintenance() override;

    // Whether polkit authorizes this program's user to reset the factory settings, as the service
    // decides; it may ask for an administrator's password.
    bool isAdministrator();

    // The reports that the machine's own sweeps left for the next user, each as its file name at the
    // root of drive C: and an open file to read; the service gives each out once.
    std::vector<std::pair<QString, QDBusUnixFileDescriptor>> takeSweepReports();

private:
    QDBusMessage call(const QString& method, const QVariantList& args, int timeout_ms);
    static Outcome outcomeOf(const QDBusMessage& reply);

    QDBusConnection m_bus;
    QString m_token;
};

}  // namespace linuxbackend
