#pragma once
// A caller refused as busy gets its answer after a pause. Answered at once, a flood's calls come
// back as fast as the service can refuse them, and every other caller's call waits behind all of
// them in the service's one connection; paused, they come back at the pace of the pauses. Only the
// small error reply is kept, not the call and its arguments, and at most so many per user: beyond
// that a user's refusals go at once.

#include <QDBusMessage>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>

namespace lmdaemon {

class BusyReplies : public QObject {
    Q_OBJECT
public:
    using Send = std::function<void(const QDBusMessage&)>;
    static constexpr std::chrono::milliseconds kPause{1000};
    static constexpr std::size_t kMostHeldPerUser = 1024;

    explicit BusyReplies(Send send, std::chrono::milliseconds pause = kPause,
                         std::size_t mostHeldPerUser = kMostHeldPerUser, QObject* parent = nullptr);

    // Sends the user's busy reply once the pause is over, or at once when the user has the most
    // waiting already.
    void sendLater(unsigned uid, const QDBusMessage& reply);
    std::size_t held() const { return m_held.size(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        Clock::time_point due;
        unsigned uid;
        QDBusMessage reply;
    };
    void sendDue();

    Send m_send;
    std::chrono::milliseconds m_pause;
    std::size_t m_mostHeldPerUser;
    std::deque<Held> m_held;  // every one waits the same pause: the first is due first
    std::map<unsigned, std::size_t> m_heldPerUser;
    QTimer m_due;
};

}  // namespace lmdaemon
