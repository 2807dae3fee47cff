#include "daemon/SessionWatch.h"

#include "daemon/DaemonLog.h"
#include "platform/linux/DBusSignal.h"
#include "platform/linux/LoginSessions.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>
#include <deque>

namespace lmdaemon {

using linuxbackend::LoginSession;
using linuxbackend::LoginSessions;
namespace login1 = linuxbackend::login1;

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// logind rewrites a session's state file here at each change of its state. A user who logs out
// leaves the session closing while a process of theirs runs on (KillUserProcesses=no), and logind
// 252 signals nothing then: the file tells.
const QString kSessionFiles = QStringLiteral("/run/systemd/sessions");

// Whether a session's PropertiesChanged tells of its state or its seat's activity; its idle and
// locked hints, which its user sets at will, do not matter here.
bool mattersToTheWatch(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    if (arguments.size() < 3 || arguments.at(0).toString() != login1::kSession) return false;
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
    const QStringList invalidated = arguments.at(2).toStringList();
    for (const QString& name : {QStringLiteral("State"), QStringLiteral("Active")})
        if (changed.contains(name) || invalidated.contains(name)) return true;
    return false;
}

}  // namespace

SessionWatch::SessionWatch(const QDBusConnection& systemBus, QObject* parent)
    : QObject(parent), m_bus(systemBus), m_filesFolder(kSessionFiles) {
    connect(&m_files, &QFileSystemWatcher::directoryChanged, this, &SessionWatch::lookSoon);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &SessionWatch::look);
}

void SessionWatch::setRetryPauses(const RetryPauses& pauses) {
    m_pauses = pauses;
    m_nextPause = pauses.first;
}

SessionWatch::~SessionWatch() = default;

void SessionWatch::start() {
    const auto onChange = [this](const QDBusMessage&) { lookSoon(); };
    m_sessionNew = std::make_unique<linuxbackend::DBusSignal>(m_bus, login1::kService, login1::kPath, login1::kManager,
                                                              QStringLiteral("SessionNew"), onChange);
    m_sessionRemoved = std::make_unique<linuxbackend::DBusSignal>(
        m_bus, login1::kService, login1::kPath, login1::kManager, QStringLiteral("SessionRemoved"), onChange);
    // On every session's object; the bus sends only those of the Session interface.
    m_propertiesChanged = std::make_unique<linuxbackend::DBusSignal>(
        m_bus, login1::kService, QString(), kProperties, QStringLiteral("PropertiesChanged"),
        [this](const QDBusMessage& signal) {
            if (mattersToTheWatch(signal)) lookSoon();
        },
        QStringList{login1::kSession});
    followSessionFiles();
    look();
}

// logind makes its folder when it starts, which may be after this service: it is there by the time
// logind has told of a session.
void SessionWatch::followSessionFiles() {
    if (m_filesFolder.isEmpty() || !m_files.directories().isEmpty() || !QFileInfo(m_filesFolder).isDir()) return;
    if (!m_files.addPath(m_filesFolder))
        qCDebug(lcDaemon, "the sessions' state files in %s cannot be followed", qUtf8Printable(m_filesFolder));
}

// However many changes come while a look is under way, one more look follows it. After a failed
// look the retry looks, at its time.
void SessionWatch::lookSoon() {
    if (m_looking)
        m_lookAgain = true;
    else if (!m_retry.isActive())
        look();
}

// The sessions' paths still to read, and what the reads found.
struct SessionWatch::Reading {
    std::deque<QString> unread;
    std::size_t asked = 0;  // and not answered yet
    std::vector<LoginSession> sessions;
    QString failure;
};

void SessionWatch::look() {
    m_looking = true;
    m_lookAgain = false;
    followSessionFiles();
    const QDBusMessage list = QDBusMessage::createMethodCall(login1::kService, login1::kPath, login1::kManager,
                                                             QStringLiteral("ListSessions"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(list), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher->isError())
            return lookFailed(QStringLiteral("logind does not list its sessions: %1: %2")
                                  .arg(watcher->error().name(), watcher->error().message()));
        auto reading = std::make_shared<Reading>();
        for (QString& path : LoginSessions::pathsOf(watcher->reply())) reading->unread.push_back(std::move(path));
        readSessions(reading);
    });
}

void SessionWatch::readSessions(const std::shared_ptr<Reading>& reading) {
    if (reading->asked == 0 && (reading->unread.empty() || !reading->failure.isEmpty())) {
        if (!reading->failure.isEmpty()) return lookFailed(reading->failure);
        return looked(reading->sessions);
    }
    while (reading->failure.isEmpty() && !reading->unread.empty() && reading->asked < kMostReadsAtATime) {
        const QString path = reading->unread.front();
        reading->unread.pop_front();
        ++reading->asked;
        QDBusMessage getAll =
            QDBusMessage::createMethodCall(login1::kService, path, kProperties, QStringLiteral("GetAll"));
        getAll << login1::kSession;
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(getAll), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, path, reading] {
            watcher->deleteLater();
            --reading->asked;
            const QDBusMessage reply = watcher->reply();
            if (std::optional<LoginSession> s = LoginSessions::fromProperties(path, reply))
                reading->sessions.push_back(std::move(*s));
            // A session that went meanwhile is left out; any other error leaves the look incomplete.
            else if (!LoginSessions::saysNone(reply) && reading->failure.isEmpty())
                reading->failure = QStringLiteral("logind does not tell the session %1: %2: %3")
                                       .arg(path, reply.errorName(), reply.errorMessage());
            readSessions(reading);
        });
    }
}

void SessionWatch::looked(const std::vector<LoginSession>& sessions) {
    const bool graphical = std::any_of(sessions.begin(), sessions.end(),
                                       [](const LoginSession& s) { return s.isGraphicalUser() && !s.isClosing(); });
    m_looking = false;
    m_nextPause = m_pauses.first;
    if (m_lookAgain) look();
    if (m_graphical == graphical) return;
    m_graphical = graphical;
    qCDebug(lcDaemon, graphical ? "a user is logged on at a graphical desktop" : "no user is logged on at a desktop");
    Q_EMIT changed(graphical);
}

void SessionWatch::lookFailed(const QString& why) {
    m_looking = false;
    qCWarning(lcDaemon, "%s; the last answer stands and the sessions are looked at again in %lld ms",
              qUtf8Printable(why), static_cast<long long>(m_nextPause.count()));
    m_retry.start(m_nextPause);
    m_nextPause = std::min(m_nextPause * 2, m_pauses.longest);
}

}  // namespace lmdaemon
