// Busy refusals go after a pause, so that a flood's calls come back at the pace of the pauses; a
// user with the most held already gets the next at once, while another user's are still held.
#include "daemon/BusyReplies.h"

#include "CoreApplication.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

namespace busyrepliestest {

using namespace std::chrono_literals;
using lmdaemon::BusyReplies;

constexpr unsigned kFlooder = 1001;
constexpr unsigned kOther = 1002;

QDBusMessage replyNamed(const QString& name) {
    return QDBusMessage::createMethodCall(QStringLiteral("a.b"), QStringLiteral("/"), QStringLiteral("a.b"), name)
        .createErrorReply(QStringLiteral("a.b.Busy"), name);
}

class BusyRepliesTest : public ::testing::Test {
protected:
    void SetUp() override { daemontest::ensureCoreApplication(); }
    QStringList m_sent;
    BusyReplies::Send m_send = [this](const QDBusMessage& reply) { m_sent << reply.errorMessage(); };
};

TEST_F(BusyRepliesTest, ARefusalGoesAfterThePause) {
    BusyReplies replies(m_send, 50ms, 4);
    QElapsedTimer since;
    since.start();
    replies.sendLater(kFlooder, replyNamed(QStringLiteral("first")));
    replies.sendLater(kFlooder, replyNamed(QStringLiteral("second")));
    EXPECT_TRUE(m_sent.isEmpty());
    ASSERT_TRUE(daemontest::eventsUntil([&] { return m_sent.size() == 2; }));
    EXPECT_GE(since.elapsed(), 50);
    EXPECT_EQ(m_sent, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(replies.held(), 0u);
}

TEST_F(BusyRepliesTest, BeyondTheMostHeldAUsersRefusalGoesAtOnceAndNoOtherUsersDoes) {
    BusyReplies replies(m_send, 1h, 2);
    for (const char* name : {"1", "2", "3", "4"}) replies.sendLater(kFlooder, replyNamed(QLatin1String(name)));
    EXPECT_EQ(m_sent, (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    replies.sendLater(kOther, replyNamed(QStringLiteral("other")));
    EXPECT_EQ(m_sent.size(), 2);
    EXPECT_EQ(replies.held(), 3u);
}

}  // namespace busyrepliestest
