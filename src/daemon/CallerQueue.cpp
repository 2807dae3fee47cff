/*
 * Keeps each user's waiting calls in a deque and starts them while the total and the per-user
 * in-flight counts allow; each finish frees a place and starts more.
 */
#include "daemon/CallerQueue.h"

#include <memory>

namespace lmdaemon {

bool CallerQueue::enqueue(unsigned uid, Call call) {
    User& user = m_users[uid];
    // With the default bounds, a user with 16 calls already waiting has the next one refused,
    // however many are in flight.
    if (user.waiting.size() >= m_bounds.waitingPerUser) return false;
    user.waiting.push_back(std::move(call));
    beginNext();
    return true;
}

void CallerQueue::beginNext() {
    while (m_inFlight < m_bounds.inFlight) {
        const std::optional<unsigned> next = m_turns.next(m_users, [this](const User& user) {
            return !user.waiting.empty() && user.inFlight < m_bounds.inFlightPerUser;
        });
        if (!next) return;
        User& user = m_users[*next];
        Call call = std::move(user.waiting.front());
        user.waiting.pop_front();
        ++user.inFlight;
        ++m_inFlight;
        // A call that reports its end twice must not free a second place.
        auto ended = std::make_shared<bool>(false);
        call([this, uid = *next, ended] {
            if (*ended) return;
            *ended = true;
            finished(uid);
        });
    }
}

void CallerQueue::finished(unsigned uid) {
    const auto it = m_users.find(uid);
    --it->second.inFlight;
    --m_inFlight;
    // An idle user's entry goes, so the map holds only users with calls waiting or in flight.
    if (it->second.inFlight == 0 && it->second.waiting.empty()) m_users.erase(it);
    beginNext();
}

}  // namespace lmdaemon
