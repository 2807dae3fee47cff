#pragma once
#include "platform/EventLog.h"
#include "platform/ServiceControl.h"
#include "platform/linux/SystemInstallation.h"

#include <memory>

namespace linuxbackend {

class StopSignals;

// The program as the machine's service: Install and Uninstall are the administrator's installation
// (SystemInstallation). In system mode, with the service installed, the service settings are the
// machine's, in "service.ini" of the state folder; otherwise they stay in "<program folder>/service.ini".
// SIGTERM from the manager is the Stop event.
class LinuxServiceControl : public platform::ServiceControl {
public:
    LinuxServiceControl(const SystemInstallation::Setup& installation, bool systemMode, platform::EventLog& eventLog);
    ~LinuxServiceControl() override;

    QString serviceName() const override { return QStringLiteral("Lullmeter"); }
    QString displayName() const override { return m_displayName; }
    void setDisplayName(const QString& name) override { m_displayName = name; }
    void setInteractive(bool interactive) override { m_interactive = interactive; }
    void setStartMode(int mode) override { m_startMode = mode; }
    void setControlsAccepted(int controls) override { m_controlsAccepted = controls; }
    int controlsAccepted() const override { return m_controlsAccepted; }
    void setDebug(bool debug) override { m_debug = debug; }
    bool debug() const override { return m_debug; }

    bool install() override;
    bool uninstall() override;
    void startService() override;

    QString getSetting(const QString& section, const QString& key, const QString& defaultValue) override;
    void saveSetting(const QString& section, const QString& key, const QString& value) override;
    void logEvent(int eventType, int eventId, const QString& message) override;
    void setListener(platform::ServiceEvents* listener) override { m_listener = listener; }

    const SystemInstallation& installation() const { return m_installation; }
    QString settingsFile() const { return m_settingsFile; }

    // The program's path as the first word of ExecStart by systemd's rules: '%' starts a specifier
    // and is doubled, a blank would end the word so the word is quoted, '$' is taken literally in
    // a program's path. Quotes, backslashes and control characters systemd refuses in a program's
    // path however they are written: empty then, and `refusal` says why.
    static QString execStartProgram(const QString& program, QString* refusal = nullptr);

private:
    SystemInstallation m_installation;
    bool m_systemMode;
    QString m_settingsFile;
    platform::EventLog& m_eventLog;
    platform::ServiceEvents* m_listener = nullptr;
    std::unique_ptr<StopSignals> m_stopSignals;
    QString m_displayName = QStringLiteral("Lullmeter");
    bool m_interactive = false;
    int m_startMode = platform::StartManual;
    int m_controlsAccepted = platform::AcceptStop;
    bool m_debug = false;
};

}  // namespace linuxbackend
