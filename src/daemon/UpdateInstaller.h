#pragma once
// The machine's update sources worked as root: a search finds the updates of one kind, and only
// updates that a search found can be downloaded and installed, so a caller can make the service
// install nothing else. One piece of work at a time.

#include "platform/UpdateAgent.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace lmdaemon {

class UpdateInstaller {
public:
    // nullptr agent: the machine's own (PackageKit and fwupd on the system bus).
    explicit UpdateInstaller(std::unique_ptr<platform::UpdateAgent> agent);
    ~UpdateInstaller();

    // The three search criteria of the update programs; any other text is refused.
    static bool knownCriteria(const QString& criteria);

    bool busy() const { return m_busy; }
    // False, with the reason, when the agent fails.
    bool search(const QString& criteria, std::vector<platform::Update>& found, QString* why);
    // Ids that no search found are refused before anything is done.
    bool download(const QStringList& ids, QStringList& downloaded, QString* why);
    bool install(const QStringList& ids, QString* why);

private:
    bool known(const QStringList& ids, std::vector<platform::Update>& updates, QString* why) const;
    platform::UpdateSession* session(QString* why);

    std::unique_ptr<platform::UpdateAgent> m_agent;
    std::unique_ptr<platform::UpdateSession> m_session;
    QHash<QString, platform::Update> m_found;  // every update a search found, by id
    bool m_busy = false;
};

}  // namespace lmdaemon
