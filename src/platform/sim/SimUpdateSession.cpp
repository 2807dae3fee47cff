#include "platform/sim/SimUpdateSession.h"

#include "platform/sim/World.h"

namespace sim {

bool SimUpdateSession::search(const QString& criteria, std::vector<platform::Update>& found) {
    found.clear();
    if (m_world.updateAgent == UpdateAgentMode::FailSearch) return false;
    for (const World::DeclaredUpdate& u : m_world.updates)
        if (u.criteria == criteria) found.push_back(platform::Update{u.title, false, u.id});
    return true;
}

bool SimUpdateSession::download(std::vector<platform::Update>& updates) {
    if (m_world.updateAgent == UpdateAgentMode::FailDownload) return false;
    for (platform::Update& update : updates) {
        bool downloads = true;
        for (const World::DeclaredUpdate& u : m_world.updates)
            if (u.id == update.id) downloads = u.downloads;
        if (downloads) update.isDownloaded = true;
    }
    return true;
}

bool SimUpdateSession::install(const std::vector<platform::Update>&) {
    return m_world.updateAgent != UpdateAgentMode::FailInstall;
}

}  // namespace sim
