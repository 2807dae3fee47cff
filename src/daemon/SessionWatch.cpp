#include "daemon/SessionWatch.h"

#include "daemon/DaemonLog.h"
#include "platform/linux/DBusSignal.h"
#include "platform/linux/LoginSessions.h"

#include <algorithm>

namespace lmdaemon {

namespace {
// A user who logs out leaves the session closing until its last process ends, which logind
// announces only then, if ever (a program left running keeps it). Meanwhile nobody is at the
// desktop: a look every few seconds tells.
constexpr std::chrono::milliseconds kClosingRecheck{3000};
}  // namespace

using linuxbackend::LoginSession;
namespace login1 = linuxbackend::login1;

SessionWatch::SessionWatch(const QDBusConnection& systemBus, QObject* parent) : QObject(parent), m_bus(systemBus) {
    m_recheck.setInterval(kClosingRecheck);
    connect(&m_recheck, &QTimer::timeout, this, &SessionWatch::check);
}

SessionWatch::~SessionWatch() = default;

void SessionWatch::start() {
    const auto onChange = [this](const QDBusMessage&) { check(); };
    m_sessionNew = std::make_unique<linuxbackend::DBusSignal>(m_bus, login1::kService, login1::kPath, login1::kManager,
                                                              QStringLiteral("SessionNew"), onChange);
    m_sessionRemoved = std::make_unique<linuxbackend::DBusSignal>(
        m_bus, login1::kService, login1::kPath, login1::kManager, QStringLiteral("SessionRemoved"), onChange);
    // A session that leaves its seat to the login screen says so (Active) on its own object.
    m_propertiesChanged = std::make_unique<linuxbackend::DBusSignal>(m_bus, login1::kService, QString(),
                                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                                     QStringLiteral("PropertiesChanged"), onChange);
    check();
}

void SessionWatch::check() {
    const std::vector<LoginSession> sessions = linuxbackend::LoginSessions(m_bus).all();
    const bool graphical = std::any_of(sessions.begin(), sessions.end(),
                                       [](const LoginSession& s) { return s.isGraphicalUser() && !s.isClosing(); });
    const bool closing = std::any_of(sessions.begin(), sessions.end(),
                                     [](const LoginSession& s) { return s.isGraphicalUser() && s.isClosing(); });
    if (closing && !m_recheck.isActive())
        m_recheck.start();
    else if (!closing)
        m_recheck.stop();
    if (graphical == m_graphical) return;
    m_graphical = graphical;
    qCDebug(lcDaemon, graphical ? "a user is logged on at a graphical desktop" : "no user is logged on at a desktop");
    Q_EMIT changed(graphical);
}

}  // namespace lmdaemon
