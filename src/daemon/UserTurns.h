#pragma once
// The local users take turns at what the service does for them: the next one served is the first
// user after the last one served, in the order of their ids, who has something ready. However much
// one user asks, each other user waiting is served within one round.

#include <map>
#include <optional>

namespace lmdaemon {

class UserTurns {
public:
    // The first user after the last one served for whom ready(entry) holds, going round once; that
    // user is the last one served from now on. nullopt when nobody is ready.
    template <class Entry, class Ready>
    std::optional<unsigned> next(const std::map<unsigned, Entry>& users, Ready&& ready) {
        const auto after = users.upper_bound(m_last);
        const auto firstReady = [&](auto from, auto to) -> std::optional<unsigned> {
            for (auto it = from; it != to; ++it)
                if (ready(it->second)) return it->first;
            return std::nullopt;
        };
        std::optional<unsigned> found = firstReady(after, users.end());
        if (!found) found = firstReady(users.begin(), after);
        if (found) m_last = *found;
        return found;
    }

private:
    unsigned m_last = 0;
};

}  // namespace lmdaemon
