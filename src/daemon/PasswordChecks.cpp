#include "daemon/PasswordChecks.h"

#include "store/PasswordForm.h"

#include <QMetaObject>
#include <algorithm>

namespace lmdaemon {

namespace {
// Enough to reach any bound the delays may have; the count stops there.
constexpr int kMostCountedWrong = 64;
}  // namespace

std::chrono::milliseconds PasswordChecks::delayAfter(int wrongInARow, const GuessDelays& delays) {
    if (wrongInARow <= delays.freeTries) return std::chrono::milliseconds(0);
    std::chrono::milliseconds delay = delays.first;
    for (int beyond = wrongInARow - delays.freeTries - 1; beyond > 0 && delay < delays.longest; --beyond) delay *= 2;
    return std::min(delay, delays.longest);
}

PasswordChecks::PasswordChecks(QObject* parent) : QObject(parent), m_matcher(store::passwordMatches) {
    m_waitOver.setSingleShot(true);
    connect(&m_waitOver, &QTimer::timeout, this, &PasswordChecks::startNext);
}

PasswordChecks::~PasswordChecks() {
    if (m_worker.joinable()) m_worker.join();
}

bool PasswordChecks::enqueue(uint uid, const QString& sender, const QString& typed, StoredForm storedForm,
                             std::function<void(bool)> done) {
    // A connection belongs to one user, so its check can only be in that user's queue.
    if (const auto it = m_users.find(uid); it != m_users.end()) {
        const std::deque<Check>& waiting = it->second.waiting;
        if (waiting.size() >= kMostWaitingPerUser) return false;
        if (std::any_of(waiting.begin(), waiting.end(), [&](const Check& c) { return c.sender == sender; }))
            return false;
    }
    m_users[uid].waiting.push_back(Check{sender, typed, std::move(storedForm), std::move(done)});
    startNext();
    return true;
}

void PasswordChecks::startNext() {
    if (m_running) return;
    if (m_worker.joinable()) m_worker.join();
    // The first user whose wait is over; if none, the wait ends when the soonest's does.
    const Clock::time_point now = Clock::now();
    std::optional<Clock::time_point> soonest;
    const std::optional<uint> next = m_turns.next(m_users, [&](const User& user) {
        if (user.waiting.empty()) return false;
        if (user.notBefore <= now) return true;
        soonest = soonest ? std::min(*soonest, user.notBefore) : user.notBefore;
        return false;
    });
    if (!next) {
        if (soonest) m_waitOver.start(std::chrono::ceil<std::chrono::milliseconds>(*soonest - now));
        return;
    }
    m_waitOver.stop();
    m_running = *next;
    const Check& check = m_users[*next].waiting.front();
    m_worker = std::thread([this, matcher = m_matcher, stored = check.storedForm(), typed = check.typed] {
        const bool matches = matcher(stored, typed);
        QMetaObject::invokeMethod(this, [this, matches] { finished(matches); }, Qt::QueuedConnection);
    });
}

void PasswordChecks::finished(bool matches) {
    const uint uid = *m_running;
    m_running.reset();
    User& user = m_users[uid];
    Check check = std::move(user.waiting.front());
    user.waiting.pop_front();
    if (matches) {
        user.wrongInARow = 0;
        user.notBefore = {};
    } else {
        // Counted from the answer, so that the wait is the guesser's, whoever else is served meanwhile.
        user.wrongInARow = std::min(user.wrongInARow + 1, kMostCountedWrong);
        user.notBefore = Clock::now() + delayAfter(user.wrongInARow, m_delays);
    }
    if (user.waiting.empty() && user.wrongInARow == 0) m_users.erase(uid);
    startNext();
    check.done(matches);
}

}  // namespace lmdaemon
