#pragma once
// Who is calling: the bus's word on the caller's user, and polkit's answer for an action. Nothing a
// caller sends about itself is believed, and a check that gets no answer allows nothing. polkit's
// checks wait their turn per user (CallerQueue), so that no caller can fill the service's connection.

#include "daemon/CallerQueue.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace lmdaemon {

class CallerCheck : public QObject {
    Q_OBJECT
public:
    enum class Verdict { Allowed, Refused, Busy };

    explicit CallerCheck(const QDBusConnection& bus, QObject* parent = nullptr,
                         const CallerQueue::Bounds& bounds = CallerQueue::Bounds{});

    // The user id of the connection with this unique name; nullopt when the bus cannot say.
    std::optional<uint> uid(const QString& sender) const;
    // Calls done once with whether the caller may do the action: root may, everybody else as polkit
    // answers for the caller's bus name (asking for a password where the action says so and
    // `interactive` allows); Busy, at once, when too many of the caller's user's checks wait already.
    // Returns at once; done runs on this object's thread.
    void authorize(const QString& sender, const QString& action, bool interactive, std::function<void(Verdict)> done);

    // Tests run as root and still want polkit asked.
    void setRootTrusted(bool trusted) { m_rootTrusted = trusted; }

private:
    // The system bus lets a user open 256 connections; a few users' worth are kept.
    static constexpr qsizetype kMostKnownCallers = 4096;

    QDBusConnection m_bus;
    mutable QHash<QString, uint> m_uids;  // unique bus name -> user, as the bus told
    bool m_rootTrusted = true;
    CallerQueue m_queue;
};

}  // namespace lmdaemon
