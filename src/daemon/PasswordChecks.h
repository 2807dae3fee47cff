#pragma once
// The password checks of the consoles' logins, one at a time on a thread of their own: each costs
// a fifth of a second and 64 MiB, so no caller may have more than one waiting and the queue is short.

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <thread>

namespace lmdaemon {

class PasswordChecks : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kMostWaiting = 8;

    explicit PasswordChecks(QObject* parent = nullptr);
    ~PasswordChecks() override;

    // Queues the check of `typed` against the stored form; done(matches) runs later on this
    // object's thread. False (nothing queued) when the caller has a check waiting already or the
    // queue is full.
    bool enqueue(const QString& sender, const QString& stored, const QString& typed, std::function<void(bool)> done);

private:
    struct Check {
        QString sender;
        QString stored;
        QString typed;
        std::function<void(bool)> done;
    };
    void startNext();
    void finished(bool matches);

    std::deque<Check> m_waiting;
    bool m_running = false;
    std::thread m_worker;
};

}  // namespace lmdaemon
