// The consoles' password checks: the users take turns, a user's wrong passwords in a row slow that
// user's next tries, and a refused or waiting check reads nothing before its turn. The match here is
// a plain comparison; the real one costs a fifth of a second.
#include "daemon/PasswordChecks.h"

#include "CoreApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <limits>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using lmdaemon::PasswordChecks;

constexpr uint kAdministrator = 0;
constexpr uint kFlooder = 1001;
constexpr uint kOther = 1002;

using daemontest::ensureCoreApplication;
using daemontest::eventsUntil;

class PasswordChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApplication();
        m_checks.setMatcher([this](const QString& stored, const QString& typed) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_checked << typed;
            return stored == typed;
        });
    }

    // Queues `typed` against the stored form "RIGHT"; the answer lands in m_answers[typed].
    bool enqueue(uint uid, const QString& sender, const QString& typed) {
        return m_checks.enqueue(
            uid, sender, typed, [] { return QStringLiteral("RIGHT"); },
            [this, typed](bool matches) { m_answers[typed] = matches; });
    }
    bool answered(const QString& typed) const { return m_answers.count(typed) > 0; }
    QStringList checked() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_checked;
    }

    PasswordChecks m_checks;
    std::map<QString, bool> m_answers;

private:
    std::mutex m_mutex;
    QStringList m_checked;
};

TEST_F(PasswordChecksTest, OneUsersFloodDelaysAnotherUsersLoginByOneCheckAtMost) {
    m_checks.setGuessDelays({100, 1h, 1h});  // no wait: this is about turns
    for (int i = 0; i < int(PasswordChecks::kMostWaitingPerUser); ++i)
        ASSERT_TRUE(enqueue(kFlooder, QStringLiteral(":1.%1").arg(i), QStringLiteral("GUESS%1").arg(i))) << i;
    EXPECT_FALSE(enqueue(kFlooder, QStringLiteral(":1.99"), QStringLiteral("GUESS99")))
        << "the flooder has the most waiting";
    ASSERT_TRUE(enqueue(kAdministrator, QStringLiteral(":1.200"), QStringLiteral("RIGHT")));
    ASSERT_TRUE(enqueue(kOther, QStringLiteral(":1.300"), QStringLiteral("OTHER")));
    ASSERT_TRUE(eventsUntil([&] { return m_answers.size() == PasswordChecks::kMostWaitingPerUser + 2; }));
    // The flood's first check was running; each other user's came before the flood's second.
    const QStringList order = checked();
    EXPECT_EQ(order.constFirst(), QStringLiteral("GUESS0"));
    EXPECT_LT(order.indexOf(QStringLiteral("RIGHT")), order.indexOf(QStringLiteral("GUESS1")))
        << order.join(u' ').toStdString();
    EXPECT_LT(order.indexOf(QStringLiteral("OTHER")), order.indexOf(QStringLiteral("GUESS1")))
        << order.join(u' ').toStdString();
    EXPECT_TRUE(m_answers[QStringLiteral("RIGHT")]);
}

TEST_F(PasswordChecksTest, AUsersWrongPasswordsInARowMakeTheirNextCheckWaitAndARightOneEndsTheWait) {
    m_checks.setGuessDelays({3, 1h, 1h});
    // Typing mistakes: the first few wrong passwords cost nothing, and a right one clears them.
    for (const char* typed : {"TYPO1", "TYPO2", "TYPO3", "RIGHT"}) {
        ASSERT_TRUE(enqueue(kOther, QStringLiteral(":1.1"), QLatin1String(typed)));
        ASSERT_TRUE(eventsUntil([&] { return answered(QLatin1String(typed)); })) << typed;
    }
    m_answers.clear();
    for (const char* typed : {"TYPO4", "TYPO5", "TYPO6", "RIGHT"}) {
        ASSERT_TRUE(enqueue(kOther, QStringLiteral(":1.1"), QLatin1String(typed)));
        ASSERT_TRUE(eventsUntil([&] { return answered(QLatin1String(typed)); })) << typed << " waited";
    }

    // A guesser's fourth wrong password in a row makes the next try wait; others go on meanwhile.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(enqueue(kFlooder, QStringLiteral(":2.1"), QStringLiteral("GUESS%1").arg(i)));
        ASSERT_TRUE(eventsUntil([&] { return answered(QStringLiteral("GUESS%1").arg(i)); })) << i;
    }
    ASSERT_TRUE(enqueue(kFlooder, QStringLiteral(":2.1"), QStringLiteral("RIGHT-BUT-LATE")));
    ASSERT_TRUE(enqueue(kAdministrator, QStringLiteral(":3.1"), QStringLiteral("ADMIN1")));
    ASSERT_TRUE(enqueue(kAdministrator, QStringLiteral(":3.2"), QStringLiteral("ADMIN2")));
    ASSERT_TRUE(eventsUntil([&] { return answered(QStringLiteral("ADMIN2")); }));
    EXPECT_FALSE(answered(QStringLiteral("RIGHT-BUT-LATE"))) << checked().join(u' ').toStdString();
    EXPECT_FALSE(enqueue(kFlooder, QStringLiteral(":2.1"), QStringLiteral("AGAIN"))) << "its try still waits";
}

TEST(GuessDelays, NoneForTheFirstFewThenDoublingUpToTheLongest) {
    const PasswordChecks::GuessDelays delays{3, 1s, 30s};
    const std::pair<int, std::chrono::milliseconds> cases[] = {
        {0, 0ms}, {3, 0ms},  {4, 1s},
        {5, 2s},  {6, 4s},   {8, 16s},
        {9, 30s}, {64, 30s}, {std::numeric_limits<int>::max(), 30s},
    };
    for (const auto& [wrongInARow, delay] : cases)
        EXPECT_EQ(PasswordChecks::delayAfter(wrongInARow, delays).count(), delay.count()) << wrongInARow;
}

// The stored form is read when a check begins: not for a try that is refused, and afresh for one
// that waited while the password changed.
TEST_F(PasswordChecksTest, TheStoredFormIsReadWhenTheCheckBeginsAndNeverForARefusedOne) {
    int reads = 0;
    QString stored = QStringLiteral("OLD");
    const auto storedForm = [&] {
        ++reads;
        return stored;
    };
    const auto answer = [this](const QString& typed) {
        return [this, typed](bool matches) { m_answers[typed] = matches; };
    };
    ASSERT_TRUE(m_checks.enqueue(kOther, QStringLiteral(":1.1"), QStringLiteral("OLD"), storedForm,
                                 answer(QStringLiteral("OLD"))));
    EXPECT_FALSE(
        m_checks.enqueue(kOther, QStringLiteral(":1.1"), QStringLiteral("X"), storedForm, answer(QStringLiteral("X"))));
    ASSERT_TRUE(m_checks.enqueue(kOther, QStringLiteral(":1.2"), QStringLiteral("NEW"), storedForm,
                                 answer(QStringLiteral("NEW"))));
    EXPECT_EQ(reads, 1) << "only the check that runs has read it";
    stored = QStringLiteral("NEW");
    ASSERT_TRUE(eventsUntil([&] { return m_answers.size() == 2; }));
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(m_answers[QStringLiteral("OLD")]);
    EXPECT_TRUE(m_answers[QStringLiteral("NEW")]) << "the form as it was when the check began";
}

}  // namespace
