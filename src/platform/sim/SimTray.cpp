/*
 * Simulates the notification area icon on the world's tray state, tracing each visible change. add
 * fails without a tray or when an icon is already present, modify applies only to an existing
 * icon, and remove also drops any open popup menu.
 */
#include "platform/sim/SimTray.h"

#include "platform/sim/SimLog.h"
#include "platform/sim/World.h"

namespace sim {

namespace {

QString pictureName(platform::TrayPicture picture) {
    return picture == platform::TrayPicture::EnergySave ? QStringLiteral("energysave") : QStringLiteral("normal");
}

}  // namespace

bool SimTray::add(platform::TrayPicture picture, const QString& tip) {
    TrayState& tray = m_world.tray;
    // The schedule check adds the icon on every tick: an icon that is there already is no failure
    // worth a message.
    if (!m_world.trayAvailable) {
        qCDebug(lcSim, "tray icon not added: the machine has no tray");
        return false;
    }
    // A second add while the icon is present returns false without a message, keeping the first
    // picture and tip.
    if (tray.present) return false;
    tray = TrayState{true, picture, tip};
    m_world.trace.add(QStringLiteral("tray add ") + pictureName(picture) + u' ' + Trace::quote(tip));
    return true;
}

bool SimTray::modify(platform::TrayPicture picture, const QString& tip) {
    TrayState& tray = m_world.tray;
    if (!tray.present) return false;
    // An unchanged picture and tip succeed without a trace line, so repeated identical modifies
    // leave a single entry.
    if (tray.picture == picture && tray.tip == tip) return true;
    tray.picture = picture;
    tray.tip = tip;
    m_world.trace.add(QStringLiteral("tray modify ") + pictureName(picture) + u' ' + Trace::quote(tip));
    return true;
}

bool SimTray::remove() {
    if (!m_world.tray.present) return false;
    m_world.tray = TrayState{};
    // Clearing the open menu keeps a menu popped up from the icon from outliving the icon.
    m_world.openMenu = nullptr;
    m_world.trace.add(QStringLiteral("tray delete"));
    return true;
}

void SimTray::setMouseHandler(std::function<void(int mouseMessage)> handler) {
    m_world.trayMouseHandler = std::move(handler);
}

// Only records the menu as open; the world keeps a pointer to it, so the menu must live until
// remove clears it or another popup replaces it.
void SimTray::popupMenu(rt::Menu& menu) { m_world.openMenu = &menu; }

}  // namespace sim
