#pragma once
// The password checks of the consoles' logins, one at a time on a thread of their own: each costs
// a fifth of a second and 64 MiB. The local users take turns: each user's checks wait in a queue of
// their own and the next check is the next waiting user's, so that nobody's flood delays another
// user's login by more than one check. A user's wrong passwords in a row make that user's next check
// wait, the longer the more there are, up to a bound; a right one ends the wait.

#include "daemon/UserTurns.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace lmdaemon {

class PasswordChecks : public QObject {
    Q_OBJECT
public:
    // A caller has one check waiting at most, a user this many.
    static constexpr std::size_t kMostWaitingPerUser = 8;

    // The wait before a user's next check: none after the first few wrong passwords in a row (typing
    // mistakes), then doubling from `first` up to `longest`.
    struct GuessDelays {
        int freeTries = 3;
        std::chrono::milliseconds first{1000};
        std::chrono::milliseconds longest{30000};
    };
    static std::chrono::milliseconds delayAfter(int wrongInARow, const GuessDelays& delays);

    using StoredForm = std::function<QString()>;
    using Matcher = std::function<bool(const QString& stored, const QString& typed)>;

    explicit PasswordChecks(QObject* parent = nullptr);
    ~PasswordChecks() override;

    // Queues the check of `typed` for the user `uid`. storedForm() is asked for the stored form when
    // the check begins, on this object's thread; done(matches) runs later on this thread. False, with
    // nothing asked, when the caller has a check waiting already or its user has the most waiting.
    bool enqueue(uint uid, const QString& sender, const QString& typed, StoredForm storedForm,
                 std::function<void(bool)> done);

    // Tests: a cheaper match, other waits.
    void setMatcher(Matcher matcher) { m_matcher = std::move(matcher); }
    void setGuessDelays(const GuessDelays& delays) { m_delays = delays; }

private:
    using Clock = std::chrono::steady_clock;
    struct Check {
        QString sender;
        QString typed;
        StoredForm storedForm;
        std::function<void(bool)> done;
    };
    struct User {
        std::deque<Check> waiting;
        int wrongInARow = 0;
        Clock::time_point notBefore{};
    };
    void startNext();
    void finished(bool matches);

    std::map<uint, User> m_users;
    std::optional<uint> m_running;  // whose check runs: the first of that user's queue
    UserTurns m_turns;
    QTimer m_waitOver;              // a waiting user's wait is over
    std::thread m_worker;
    Matcher m_matcher;
    GuessDelays m_delays;
};

}  // namespace lmdaemon
