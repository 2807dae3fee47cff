/*
 * Runs update searches, downloads and installs through one lazily created agent session, and
 * records every update a search returned by its id. download() and install() first turn the
 * caller's ids into those recorded updates, and they refuse the whole call if any id was never
 * found. install() then forgets what it installed, so installing it again needs a new search. Each
 * agent call runs inside a BusyScope, and an agent failure becomes false with a reason, extended
 * by the session's last error when it has one.
 */
#include "daemon/UpdateInstaller.h"

#include <QSet>

namespace lmdaemon {

namespace {
// The update programs' searches: security, software and driver updates.
const QStringList kCriteria{QStringLiteral("IsInstalled=0 and IsAssigned=1"),
                            QStringLiteral("IsInstalled=0 and Type='Software'"),
                            QStringLiteral("IsInstalled=0 and Type='Driver'")};

// Marks the installer busy for one piece of work; a call that comes in while it works (the
// update daemons' waits run the event loop) is refused by the caller's check of busy().
class BusyScope {
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

// Returns false so that a caller can return its result directly; why may be null.
bool fail(QString* why, const QString& reason) {
    if (why) *why = reason;
    return false;
}

// The step that failed, with the agent's own words where it gave them.
bool failed(QString* why, const QString& step, const platform::UpdateSession& session) {
    const QString detail = session.lastError();
    return fail(why, detail.isEmpty() ? step : step + QStringLiteral(": ") + detail);
}
}  // namespace

UpdateInstaller::UpdateInstaller(std::unique_ptr<platform::UpdateAgent> agent) : m_agent(std::move(agent)) {}

UpdateInstaller::~UpdateInstaller() = default;

bool UpdateInstaller::knownCriteria(const QString& criteria) { return kCriteria.contains(criteria); }

platform::UpdateSession* UpdateInstaller::session(QString* why) {
    // The session is made on first use and kept. With no agent, or an agent that makes no session,
    // each call fails with the agent's reason or the default one.
    if (!m_session && m_agent) m_session = m_agent->createSession();
    if (!m_session) {
        const QString missing = m_agent ? m_agent->whyMissing() : QString();
        fail(why, QStringLiteral("no update agent: ") +
                      (missing.isEmpty() ? QStringLiteral("neither PackageKit nor fwupd can be reached") : missing));
    }
    return m_session.get();
}

bool UpdateInstaller::search(const QString& criteria, std::vector<platform::Update>& found, QString* why) {
    // Unknown criteria are refused before the installer is marked busy or a session is made.
    if (!knownCriteria(criteria)) return fail(why, QStringLiteral("unknown search criteria"));
    BusyScope busy(m_busy);
    auto* s = session(why);
    if (!s) return false;
    found.clear();
    if (!s->search(criteria, found)) return failed(why, QStringLiteral("the update search failed"), *s);
    for (const platform::Update& update : found)
        if (!update.id.isEmpty()) m_found.insert(update.id, update);
    return true;
}

bool UpdateInstaller::known(const QStringList& ids, std::vector<platform::Update>& updates, QString* why) const {
    QSet<QString> seen;
    for (const QString& id : ids) {
        const auto it = m_found.constFind(id);
        if (it == m_found.constEnd()) return fail(why, QStringLiteral("an update that no search found"));
        // Duplicates are passed on once: the ids a, b, a give the updates a and b.
        if (seen.contains(id)) continue;
        seen.insert(id);
        updates.push_back(*it);
    }
    return true;
}

bool UpdateInstaller::download(const QStringList& ids, QStringList& downloaded, QString* why) {
    std::vector<platform::Update> updates;
    if (!known(ids, updates, why)) return false;
    BusyScope busy(m_busy);
    auto* s = session(why);
    if (!s) return false;
    if (!s->download(updates)) return failed(why, QStringLiteral("the download failed"), *s);
    downloaded.clear();
    for (const platform::Update& update : updates) {
        // Only the updates flagged as downloaded once the agent returns are reported and marked in
        // m_found.
        if (!update.isDownloaded) continue;
        downloaded << update.id;
        m_found[update.id].isDownloaded = true;
    }
    return true;
}

bool UpdateInstaller::install(const QStringList& ids, QString* why) {
    std::vector<platform::Update> updates;
    if (!known(ids, updates, why)) return false;
    BusyScope busy(m_busy);
    auto* s = session(why);
    if (!s) return false;
    if (!s->install(updates)) return failed(why, QStringLiteral("the install failed"), *s);
    for (const platform::Update& update : updates) m_found.remove(update.id);
    return true;
}

}  // namespace lmdaemon
