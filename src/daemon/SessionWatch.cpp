#include "daemon/SessionWatch.h"

#include "daemon/DaemonLog.h"
#include "platform/linux/DBusSignal.h"
#include "platform/linux/LoginSessions.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>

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

// However many changes come while a look is under way, one more look follows it.
void SessionWatch::lookSoon() {
    if (m_looking)
        m_lookAgain = true;
    else
        look();
}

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
            qCDebug(lcDaemon, "logind does not list its sessions: %s", qUtf8Printable(watcher->error().message()));
        readSessions(LoginSessions::pathsOf(watcher->reply()));
    });
}

void SessionWatch::readSessions(const std::vector<QString>& paths) {
    if (paths.empty()) return looked({});
    struct Reading {
        std::vector<LoginSession> sessions;
        std::size_t unanswered;
    };
    auto reading = std::make_shared<Reading>(Reading{{}, paths.size()});
    for (const QString& path : paths) {
        QDBusMessage getAll =
            QDBusMessage::createMethodCall(login1::kService, path, kProperties, QStringLiteral("GetAll"));
        getAll << login1::kSession;
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(getAll), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, path, reading] {
            watcher->deleteLater();
            // A session that went meanwhile answers an error and is left out.
            if (std::optional<LoginSession> s = LoginSessions::fromProperties(path, watcher->reply()))
                reading->sessions.push_back(std::move(*s));
            if (--reading->unanswered == 0) looked(reading->sessions);
        });
    }
}

void SessionWatch::looked(const std::vector<LoginSession>& sessions) {
    const bool graphical = std::any_of(sessions.begin(), sessions.end(),
                                       [](const LoginSession& s) { return s.isGraphicalUser() && !s.isClosing(); });
    m_looking = false;
    if (m_lookAgain) look();
    if (m_graphical == graphical) return;
    m_graphical = graphical;
    qCDebug(lcDaemon, graphical ? "a user is logged on at a graphical desktop" : "no user is logged on at a desktop");
    Q_EMIT changed(graphical);
}

}  // namespace lmdaemon
