#pragma once
// What the service asks of other services for its callers (polkit's checks) waits here for its turn.
// The service's own bus connection may await only so many replies (128 on the system bus); past
// that the bus refuses its calls, logind's answers to the service's own looks among them. So a few
// calls are in flight per user, a bounded number wait per user, the users take turns, and all of
// them together stay well under the bus's bound. A call beyond a user's bound is not kept: its
// caller is told at once that the service is busy.

#include "daemon/UserTurns.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>

namespace lmdaemon {

class CallerQueue {
public:
    struct Bounds {
        std::size_t inFlightPerUser = 2;
        std::size_t waitingPerUser = 16;
        // Of the 128 replies the system bus lets a connection await, the rest are the service's
        // own: its looks at logind and the update daemons' answers.
        std::size_t inFlight = 32;
    };
    // A call, begun when its turn comes; it runs `finished` once, when its answer is in or it failed.
    using Call = std::function<void(std::function<void()> finished)>;

    CallerQueue() : CallerQueue(Bounds{}) {}
    explicit CallerQueue(const Bounds& bounds) : m_bounds(bounds) {}
    CallerQueue(const CallerQueue&) = delete;
    CallerQueue& operator=(const CallerQueue&) = delete;

    // Queues the user's call, and begins it at once where there is room. False, with nothing kept,
    // when the user has the most calls waiting already.
    bool enqueue(unsigned uid, Call call);
    std::size_t inFlight() const { return m_inFlight; }

private:
    struct User {
        std::deque<Call> waiting;
        std::size_t inFlight = 0;
    };
    void beginNext();
    void finished(unsigned uid);

    Bounds m_bounds;
    std::map<unsigned, User> m_users;
    std::size_t m_inFlight = 0;
    UserTurns m_turns;
};

}  // namespace lmdaemon
