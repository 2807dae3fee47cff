/*
 * Service control on top of a system installation: install and uninstall are delegated to the
 * installation, and settings live in an INI file in the state folder in system mode or in the
 * program folder otherwise. A stop signal reaches the listener's serviceStop, and events go to the
 * event log. startService must run before any stop signal is watched.
 */
#include "platform/linux/LinuxServiceControl.h"

#include "platform/EventLog.h"
#include "platform/linux/InstallFiles.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/StopSignals.h"
#include "platform/linux/SystemService.h"

#include <QSettings>

namespace linuxbackend {

namespace {
constexpr mode_t kServiceSettingsMode = 0644;
}  // namespace

LinuxServiceControl::LinuxServiceControl(const SystemInstallation::Setup& installation, bool systemMode,
                                         platform::EventLog& eventLog)
    : m_installation(installation),
      m_systemMode(systemMode),
      m_settingsFile((systemMode ? m_installation.stateFolder() : installation.programFolder) + u'/' +
                     systemservice::kServiceSettingsFileName),
      m_eventLog(eventLog) {}

LinuxServiceControl::~LinuxServiceControl() = default;

// Builds the program word for a systemd ExecStart line, or returns an empty string with the reason
// stored in refusal when refusal is not null. Example: /opt/my app/run%x gives "/opt/my
// app/run%%x": % is doubled because systemd expands % specifiers, and a path with a space is
// quoted so that it stays one word.
QString LinuxServiceControl::execStartProgram(const QString& program, QString* refusal) {
    const auto refuse = [refusal](const QString& why) {
        if (refusal) *refusal = why;
        return QString();
    };
    if (!program.startsWith(u'/')) return refuse(QStringLiteral("systemd starts a program only by its absolute path"));
    for (const QChar c : program) {
        if (c == u'"' || c == u'\'' || c == u'\\')
            return refuse(QStringLiteral("systemd starts no program whose path holds a quote or a backslash"));
        if (c.category() == QChar::Other_Control)
            return refuse(
                QStringLiteral("systemd starts no program whose path holds a control character "
                               "(a line break, a tab)"));
    }
    QString word = program;
    word.replace(u'%', QStringLiteral("%%"));
    if (word.contains(u' ')) word = u'"' + word + u'"';
    return word;
}

bool LinuxServiceControl::install() { return m_installation.install(m_displayName); }

bool LinuxServiceControl::uninstall() { return m_installation.uninstall(); }

void LinuxServiceControl::startService() {
    // A second call keeps the first handler and does nothing.
    if (m_stopSignals) return;
    m_stopSignals = std::make_unique<StopSignals>([this] {
        // m_listener is read when the signal arrives, so a listener set after this call is still
        // told.
        if (m_listener) m_listener->serviceStop();
    });
}

QString LinuxServiceControl::getSetting(const QString& section, const QString& key, const QString& defaultValue) {
    // A fresh QSettings per read sees the file as it is now; a missing key gives defaultValue.
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    return settings.value(section + u'/' + key, defaultValue).toString();
}

void LinuxServiceControl::saveSetting(const QString& section, const QString& key, const QString& value) {
    {
        // The inner scope ends this QSettings, which writes the file out before its mode is
        // changed.
        QSettings settings(m_settingsFile, QSettings::IniFormat);
        settings.setValue(section + u'/' + key, value);
    }
    // Every instance of the program reads the machine's settings, whichever user runs it; QSettings
    // would give a file it makes the umask's mode.
    if (m_systemMode) {
        QString why;
        // A failed mode change is only logged, and the value stays written.
        if (!installfiles::setModeIfPresent(m_settingsFile, kServiceSettingsMode, &why))
            qCDebug(lcLinux, "service settings: %s", qUtf8Printable(why));
    }
}

void LinuxServiceControl::logEvent(int eventType, int eventId, const QString& message) {
    m_eventLog.write(eventType, eventId, message);
}

}  // namespace linuxbackend
