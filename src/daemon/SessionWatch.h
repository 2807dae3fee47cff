#pragma once
// Whether a graphical user session exists on the machine, as logind tells: from the start, and
// each time a session appears, goes, turns closing or leaves its seat. The watch shares its thread
// with the service's callers, and any user can make logind signal (the hints of their own session):
// it looks only at the changes that matter, one look at a time, and never waits for logind's answer.
// A look that gets no complete answer (an error, a session whose properties could not be read for
// any reason but its having gone) changes nothing: the last answer stands, and the look is tried
// again after a pause that grows while it keeps failing. Before the first complete answer the watch
// tells nothing.

#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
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

    // The pause before a failed look is tried again: the first, doubled at each failure in a row up
    // to the longest.
    struct RetryPauses {
        std::chrono::milliseconds first{1000};
        std::chrono::milliseconds longest{60000};
    };
    void setRetryPauses(const RetryPauses& pauses);
    // At most this many sessions are read at a time: a user may open hundreds of sessions (remote
    // shells), and the service's connection may await only so many replies.
    static constexpr std::size_t kMostReadsAtATime = 8;

Q_SIGNALS:
    void changed(bool graphicalSessionExists);

private:
    void lookSoon();
    void look();
    struct Reading;
    void readSessions(const std::shared_ptr<Reading>& reading);
    void looked(const std::vector<linuxbackend::LoginSession>& sessions);
    void lookFailed(const QString& why);
    void followSessionFiles();

    QDBusConnection m_bus;
    QString m_filesFolder;
    std::optional<bool> m_graphical;  // none before the first look
    bool m_looking = false;
    bool m_lookAgain = false;
    RetryPauses m_pauses;
    std::chrono::milliseconds m_nextPause = m_pauses.first;
    QTimer m_retry;
    QFileSystemWatcher m_files;
    std::unique_ptr<linuxbackend::DBusSignal> m_sessionNew;
    std::unique_ptr<linuxbackend::DBusSignal> m_sessionRemoved;
    std::unique_ptr<linuxbackend::DBusSignal> m_propertiesChanged;
};

}  // namespace lmdaemon
