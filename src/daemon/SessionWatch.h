#pragma once
// Whether a graphical user session exists on the machine, as logind tells: from the start, and
// each time a session appears, goes, turns closing or leaves its seat. The watch shares its thread
// with the service's callers, and any user can make logind signal (the hints of their own session):
// it looks only at the changes that matter, one look at a time, and never waits for logind's answer.

#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace linuxbackend {
class DBusSignal;
struct LoginSession;
}  // namespace linuxbackend

namespace lmdaemon {

class SessionWatch : public QObject {
    Q_OBJECT
public:
    explicit SessionWatch(const QDBusConnection& systemBus, QObject* parent = nullptr);
    ~SessionWatch() override;
    // Starts following logind's sessions; changed() tells what the first look finds, then each change.
    void start();
    bool graphicalSessionExists() const { return m_graphical.value_or(false); }
    // logind's folder of the sessions' state files; tests give their own, "" = none.
    void setSessionFilesFolder(const QString& folder) { m_filesFolder = folder; }

Q_SIGNALS:
    void changed(bool graphicalSessionExists);

private:
    void lookSoon();
    void look();
    void readSessions(const std::vector<QString>& paths);
    void looked(const std::vector<linuxbackend::LoginSession>& sessions);
    void followSessionFiles();

    QDBusConnection m_bus;
    QString m_filesFolder;
    std::optional<bool> m_graphical;  // none before the first look
    bool m_looking = false;
    bool m_lookAgain = false;
    QFileSystemWatcher m_files;
    std::unique_ptr<linuxbackend::DBusSignal> m_sessionNew;
    std::unique_ptr<linuxbackend::DBusSignal> m_sessionRemoved;
    std::unique_ptr<linuxbackend::DBusSignal> m_propertiesChanged;
};

}  // namespace lmdaemon
