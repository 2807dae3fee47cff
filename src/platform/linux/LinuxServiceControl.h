#pragma once
#include "platform/EventLog.h"
#include "platform/ServiceControl.h"

#include <QDBusConnection>
#include <memory>

namespace linuxbackend {

class StopSignals;

// The program as a systemd user unit "lullmeter.service" of the graphical session. The settings live
// in "<program folder>/service.ini"; SIGTERM from the manager is the Stop event. `configFolder` is
// the user's configuration folder (empty: $XDG_CONFIG_HOME, else ~/.config), which holds the unit in
// "systemd/user" and its autostart entry in "autostart".
class LinuxServiceControl : public platform::ServiceControl {
public:
    LinuxServiceControl(const QDBusConnection& sessionBus, const QString& programFolderHost,
                        const QString& configFolder, platform::EventLog& eventLog);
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

    QString unitFile() const;
    QString autostartFile() const;
    // The unit file's text; empty, with the reason in `refusal`, when systemd could not start the
    // program from its folder.
    QString unitText(QString* refusal = nullptr) const;

    // The program's path as the first word of ExecStart by systemd's rules: '%' starts a specifier
    // and is doubled, a blank would end the word so the word is quoted, '$' is taken literally in
    // a program's path. Quotes, backslashes and control characters systemd refuses in a program's
    // path however they are written: empty then, and `refusal` says why.
    static QString execStartProgram(const QString& program, QString* refusal = nullptr);

private:
    bool callManager(const QString& method, const QVariantList& args);

    QDBusConnection m_bus;
    QString m_programFolder;
    QString m_unitFolder;
    QString m_autostartFolder;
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
