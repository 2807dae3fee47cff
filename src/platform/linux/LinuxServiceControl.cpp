#include "platform/linux/LinuxServiceControl.h"

#include "platform/EventLog.h"
#include "platform/linux/DBusCall.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/PrintableText.h"
#include "platform/linux/StopSignals.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace linuxbackend {

namespace {
const QString kUnitName = QStringLiteral("lullmeter.service");
const QString kAutostartName = QStringLiteral("lullmeter.desktop");

// Xfce, LXQt and MATE start no graphical-session.target, so the enabled unit would never start with
// their sessions: their own autostart asks the user manager for it. Desktops whose user manager runs
// the session (GNOME, Plasma) start the unit with the target and skip the entry.
const QByteArray kAutostartText = QByteArrayLiteral(
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Lullmeter\n"
    "Comment=Starts the Lullmeter service with the desktop session\n"
    "Exec=systemctl --user start lullmeter.service\n"
    "NoDisplay=true\n"
    "X-systemd-skip=true\n");

bool refused(const char* what, const QString& why) {
    qCDebug(lcLinux, "service not %s: %s", what, qUtf8Printable(why));
    return false;
}

bool writeFile(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return refused("installed", path + QStringLiteral(": ") + file.errorString());
    file.write(text);
    if (!file.commit()) return refused("installed", path + QStringLiteral(": ") + file.errorString());
    return true;
}
}  // namespace

namespace {
QString configFolderOr(const QString& configFolder) {
    return configFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                  : configFolder;
}
}  // namespace

LinuxServiceControl::LinuxServiceControl(const QDBusConnection& sessionBus, const QString& programFolderHost,
                                         const QString& configFolder, platform::EventLog& eventLog)
    : m_bus(sessionBus),
      m_programFolder(programFolderHost),
      m_unitFolder(configFolderOr(configFolder) + QStringLiteral("/systemd/user")),
      m_autostartFolder(configFolderOr(configFolder) + QStringLiteral("/autostart")),
      m_eventLog(eventLog) {}

LinuxServiceControl::~LinuxServiceControl() = default;

QString LinuxServiceControl::unitFile() const { return m_unitFolder + u'/' + kUnitName; }

QString LinuxServiceControl::autostartFile() const { return m_autostartFolder + u'/' + kAutostartName; }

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

QString LinuxServiceControl::unitText(QString* refusal) const {
    const QString exec = execStartProgram(m_programFolder + QStringLiteral("/lullmeter"), refusal);
    if (exec.isEmpty()) return {};
    return QStringLiteral(
               "[Unit]\n"
               "Description=%1\n"
               "PartOf=graphical-session.target\n"
               "After=graphical-session.target\n"
               "\n"
               "[Service]\n"
               "ExecStart=%2\n"
               "\n"
               "[Install]\n"
               "WantedBy=graphical-session.target\n")
        .arg(m_displayName, exec);
}

bool LinuxServiceControl::callManager(const QString& method, const QVariantList& args) {
    return succeeded(callMethod(m_bus, QStringLiteral("org.freedesktop.systemd1"),
                                QStringLiteral("/org/freedesktop/systemd1"),
                                QStringLiteral("org.freedesktop.systemd1.Manager"), method, args));
}

bool LinuxServiceControl::install() {
    // Registering a service that is registered already fails, as it does with the service manager.
    if (QFile::exists(unitFile())) return refused("installed", unitFile() + QStringLiteral(" exists already"));
    for (const QString& folder : {m_unitFolder, m_autostartFolder})
        if (!QDir().mkpath(folder)) return refused("installed", QStringLiteral("cannot make ") + folder);
    QString refusal;
    const QString text = unitText(&refusal);
    if (text.isEmpty()) {
        // Not a passing failure that a reboot mends: the user must move the program, so say why.
        qCWarning(lcLinux, "the service cannot be installed from %s: %s",
                  qUtf8Printable(printableText(m_programFolder)), qUtf8Printable(refusal));
        return false;
    }
    if (!writeFile(unitFile(), text.toUtf8())) return false;
    if (!writeFile(autostartFile(), kAutostartText) || !callManager(QStringLiteral("Reload"), {}) ||
        !callManager(QStringLiteral("EnableUnitFiles"), {QStringList{kUnitName}, false, true})) {
        QFile::remove(unitFile());
        QFile::remove(autostartFile());
        return false;
    }
    return true;
}

bool LinuxServiceControl::uninstall() {
    // An entry left without its unit would only ask the manager for a unit it does not know.
    QFile::remove(autostartFile());
    if (!QFile::exists(unitFile())) return refused("removed", QStringLiteral("there is no ") + unitFile());
    // The unit goes even when the manager cannot be told; its next reload forgets it.
    callManager(QStringLiteral("DisableUnitFiles"), {QStringList{kUnitName}, false});
    QFile unit(unitFile());
    const bool removed = unit.remove() || refused("removed", unitFile() + QStringLiteral(": ") + unit.errorString());
    callManager(QStringLiteral("Reload"), {});
    return removed;
}

void LinuxServiceControl::startService() {
    if (m_stopSignals) return;
    m_stopSignals = std::make_unique<StopSignals>([this] {
        if (m_listener) m_listener->serviceStop();
    });
}

QString LinuxServiceControl::getSetting(const QString& section, const QString& key, const QString& defaultValue) {
    QSettings settings(m_programFolder + QStringLiteral("/service.ini"), QSettings::IniFormat);
    return settings.value(section + u'/' + key, defaultValue).toString();
}

void LinuxServiceControl::saveSetting(const QString& section, const QString& key, const QString& value) {
    QSettings settings(m_programFolder + QStringLiteral("/service.ini"), QSettings::IniFormat);
    settings.setValue(section + u'/' + key, value);
}

void LinuxServiceControl::logEvent(int eventType, int eventId, const QString& message) {
    m_eventLog.write(eventType, eventId, message);
}

}  // namespace linuxbackend
