/*
 * Simulates an update session: search matches declared updates by exact criteria, download and
 * install spend simulated time while running the program's events, and the world's agent mode can
 * make one chosen step fail. A failure stores its reason for lastError and returns false.
 */
#include "platform/sim/SimUpdateSession.h"

#include "platform/sim/SimLog.h"
#include "platform/sim/World.h"
#include "runtime/VirtualRuntime.h"

#include <algorithm>

namespace sim {

namespace {
// How often the agent lets the program's events run while it works.
constexpr qint64 kEventStep_ms = 100;
}  // namespace

void SimUpdateSession::work(qint64 duration_ms) {
    // The agent's calls return when their work is done and dispatch window messages meanwhile.
    for (qint64 left_ms = duration_ms; left_ms > 0; left_ms -= kEventStep_ms) {
        m_world.rt.sleep(static_cast<int>(std::min(left_ms, kEventStep_ms)));
        m_world.rt.doEvents();
    }
}

bool SimUpdateSession::failed(const QString& why) {
    m_lastError = why;
    qCDebug(lcSim).noquote() << why;
    return false;
}

bool SimUpdateSession::search(const QString& criteria, std::vector<platform::Update>& found) {
    // Cleared first, so a failed search leaves no stale results.
    found.clear();
    if (m_world.updateAgent == UpdateAgentMode::FailSearch)
        return failed(QStringLiteral("the search for %1 fails as the machine is set up").arg(criteria));
    for (const World::DeclaredUpdate& u : m_world.updates)
        if (u.criteria == criteria) found.push_back(platform::Update{u.title, false, u.id});
    return true;
}

bool SimUpdateSession::download(std::vector<platform::Update>& updates) {
    if (m_world.updateAgent == UpdateAgentMode::FailDownload)
        return failed(QStringLiteral("the download fails as the machine is set up"));
    work(m_world.updateDownload_ms);
    for (platform::Update& update : updates) {
        bool downloads = true;
        for (const World::DeclaredUpdate& u : m_world.updates)
            if (u.id == update.id) downloads = u.downloads;
        // An update that does not download keeps its current flag rather than being set false.
        if (downloads) update.isDownloaded = true;
    }
    return true;
}

// The updates passed in are ignored; only the agent mode and the install time matter.
bool SimUpdateSession::install(const std::vector<platform::Update>&) {
    if (m_world.updateAgent == UpdateAgentMode::FailInstall)
        return failed(QStringLiteral("the installation fails as the machine is set up"));
    work(m_world.updateInstall_ms);
    return true;
}

}  // namespace sim
