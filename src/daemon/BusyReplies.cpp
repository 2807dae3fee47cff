/*
 * Holds each busy reply in one queue ordered by due time, and a single-shot timer armed for the
 * earliest reply sends whatever is due when it fires.
 */
#include "daemon/BusyReplies.h"

namespace lmdaemon {

BusyReplies::BusyReplies(Send send, std::chrono::milliseconds pause, std::size_t mostHeldPerUser, QObject* parent)
    : QObject(parent), m_send(std::move(send)), m_pause(pause), m_mostHeldPerUser(mostHeldPerUser) {
    m_due.setSingleShot(true);
    connect(&m_due, &QTimer::timeout, this, &BusyReplies::sendDue);
}

void BusyReplies::sendLater(unsigned uid, const QDBusMessage& reply) {
    std::size_t& held = m_heldPerUser[uid];
    // At the cap the reply goes now and is not counted.
    if (held >= m_mostHeldPerUser) return m_send(reply);
    ++held;
    m_held.push_back(Held{Clock::now() + m_pause, uid, reply});
    if (!m_due.isActive()) m_due.start(m_pause);
}

void BusyReplies::sendDue() {
    const Clock::time_point now = Clock::now();
    while (!m_held.empty() && m_held.front().due <= now) {
        const Held held = std::move(m_held.front());
        m_held.pop_front();
        if (--m_heldPerUser[held.uid] == 0) m_heldPerUser.erase(held.uid);
        m_send(held.reply);
    }
    // Rounded up, so the timer never fires before the next reply is due and then finds nothing to
    // send.
    if (!m_held.empty())
        m_due.start(std::chrono::ceil<std::chrono::milliseconds>(m_held.front().due - now));
}

}  // namespace lmdaemon
