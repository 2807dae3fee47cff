// The calls the privileged part makes for its callers: a few in flight per user and in all, a
// bounded number waiting per user, and the users taking turns, so that one user's flood neither
// fills the service's bus connection nor keeps another user waiting for more than a round.
#include "daemon/CallerQueue.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <vector>

namespace callerqueuetest {

using lmdaemon::CallerQueue;

constexpr unsigned kFlooder = 1001;
constexpr unsigned kAtTheMachine = 1002;

// The calls begun, in order, each with the way to end it.
struct Begun {
    unsigned uid;
    int number;
    std::function<void()> finish;
};

class CallerQueueTest : public ::testing::Test {
protected:
    bool enqueue(CallerQueue& queue, unsigned uid) {
        const int number = m_numbers[uid]++;
        return queue.enqueue(uid, [this, uid, number](std::function<void()> finished) {
            m_begun.push_back(Begun{uid, number, std::move(finished)});
        });
    }
    // Ends the oldest call still in flight.
    void finishOldest() {
        for (Begun& call : m_begun)
            if (call.finish) {
                auto finish = std::move(call.finish);
                call.finish = nullptr;
                finish();
                return;
            }
    }

    std::vector<Begun> m_begun;
    std::map<unsigned, int> m_numbers;
};

TEST_F(CallerQueueTest, AUsersFloodIsBoundedAndTheRestRefusedAtOnce) {
    CallerQueue queue;
    const CallerQueue::Bounds bounds;
    int accepted = 0;
    for (int i = 0; i < 100; ++i) accepted += enqueue(queue, kFlooder) ? 1 : 0;
    EXPECT_EQ(accepted, static_cast<int>(bounds.inFlightPerUser + bounds.waitingPerUser));
    EXPECT_EQ(queue.inFlight(), bounds.inFlightPerUser);
    // Each call that ends lets one waiting call begin, and makes room for one more.
    finishOldest();
    EXPECT_EQ(queue.inFlight(), bounds.inFlightPerUser);
    EXPECT_EQ(m_begun.size(), bounds.inFlightPerUser + 1);
    EXPECT_TRUE(enqueue(queue, kFlooder));
    EXPECT_FALSE(enqueue(queue, kFlooder));
}

TEST_F(CallerQueueTest, AllUsersTogetherStayUnderTheBound) {
    CallerQueue queue;
    const CallerQueue::Bounds bounds;
    for (unsigned uid = 2000; uid < 2100; ++uid)
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(enqueue(queue, uid));
    EXPECT_EQ(queue.inFlight(), bounds.inFlight);
    while (queue.inFlight() > 0) {
        finishOldest();
        ASSERT_LE(queue.inFlight(), bounds.inFlight);
    }
    EXPECT_EQ(m_begun.size(), 300u) << "every call accepted begins in the end";
}

TEST_F(CallerQueueTest, AnotherUsersCallIsNextWhenAPlaceFrees) {
    CallerQueue queue(CallerQueue::Bounds{2, 16, 2});
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(enqueue(queue, kFlooder));
    ASSERT_TRUE(enqueue(queue, kAtTheMachine));
    ASSERT_EQ(m_begun.size(), 2u) << "the flooder's first two fill every place";
    finishOldest();
    ASSERT_EQ(m_begun.size(), 3u);
    EXPECT_EQ(m_begun.back().uid, kAtTheMachine) << "the other user's turn comes before the flooder's third";
    finishOldest();
    EXPECT_EQ(m_begun.back().uid, kFlooder);
}

TEST_F(CallerQueueTest, ACallThatReportsItsEndTwiceFreesOnePlace) {
    CallerQueue queue(CallerQueue::Bounds{1, 16, 1});
    ASSERT_TRUE(enqueue(queue, kFlooder));
    ASSERT_TRUE(enqueue(queue, kFlooder));
    ASSERT_TRUE(enqueue(queue, kFlooder));
    const std::function<void()> finish = m_begun.front().finish;
    finish();
    finish();
    EXPECT_EQ(queue.inFlight(), 1u);
    EXPECT_EQ(m_begun.size(), 2u);
}

}  // namespace callerqueuetest
