#include "platform/sim/SimUpdateSession.h"

#include "platform/sim/SimLog.h"
#include "platform/sim/World.h"

namespace sim {

bool SimUpdateSession::search(const QString& criteria, std::vector<platform::Update>& found) {
    found.clear();
    if (m_world.updateAgent == UpdateAgentMode::FailSearch) {
        qCDebug(lcSim, "update search for %s fails as the machine is set up", qUtf8Printable(criteria));
        return false;
    }
    for (const World::DeclaredUpdate& u : m_world.updates)
        if (u.criteria == criteria) found.push_back(platform::Update{u.title, false, u.id});
    return true;
}

bool SimUpdateSession::download(std::vector<platform::Update>& updates) {
    if (m_world.updateAgent == UpdateAgentMode::FailDownload) {
        qCDebug(lcSim, "update download fails as the machine is set up");
        return false;
    }
    for (platform::Update& update : updates) {
        bool downloads = true;
        for (const World::DeclaredUpdate& u : m_world.updates)
            if (u.id == update.id) downloads = u.downloads;
        if (downloads) update.isDownloaded = true;
    }
    return true;
}

bool SimUpdateSession::install(const std::vector<platform::Update>&) {
    if (m_world.updateAgent != UpdateAgentMode::FailInstall) return true;
    qCDebug(lcSim, "update installation fails as the machine is set up");
    return false;
}

}  // namespace sim
