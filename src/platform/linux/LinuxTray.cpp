/*
 * Shows a single notification-area icon through QSystemTrayIcon, with each picture drawn at run
 * time as a coloured circle and cached. add creates and shows the icon once, and forwards its
 * activations to the handler set with setMouseHandler as Windows mouse message numbers. modify and
 * remove need a prior successful add. popupMenu builds a QMenu from the visible items of an
 * rt::Menu, runs it at the cursor until it closes, and calls the chosen item's onClick.
 */
#include "platform/linux/LinuxTray.h"

#include "platform/linux/LinuxLog.h"
#include "runtime/Menu.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace linuxbackend {

namespace {
constexpr int kIcon_px = 32;
}

LinuxTray::LinuxTray() = default;

LinuxTray::~LinuxTray() = default;

QIcon LinuxTray::pictureIcon(platform::TrayPicture picture) {
    QPixmap pixmap(kIcon_px, kIcon_px);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // EnergySave is orange; every other picture is green.
    const QColor fill =
        picture == platform::TrayPicture::EnergySave ? QColor(0xf0, 0x8c, 0x00) : QColor(0x2e, 0xa0, 0x43);
    painter.setBrush(fill);
    // The outline is the fill at 1/1.6 of its brightness, 2 px wide.
    painter.setPen(QPen(fill.darker(160), 2));
    // The 2 px margin keeps the outline inside the 32 px pixmap: the circle spans 2 to 30 px.
    painter.drawEllipse(QRectF(2, 2, kIcon_px - 4, kIcon_px - 4));
    painter.end();
    return QIcon(pixmap);
}

const QIcon& LinuxTray::icon(platform::TrayPicture picture) {
    auto it = m_icons.find(picture);
    // Each picture is drawn once. The returned reference stays valid, since inserting into a
    // std::map moves no existing element.
    if (it == m_icons.end()) it = m_icons.emplace(picture, pictureIcon(picture)).first;
    return it->second;
}

int LinuxTray::mouseMessage(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return platform::kLeftButtonDown;
        case QSystemTrayIcon::Context:
            return platform::kRightButtonDown;
        case QSystemTrayIcon::DoubleClick:
            return platform::kLeftButtonDoubleClick;
        default:
            // Middle clicks and other reasons give 0, which the activation handler ignores.
            return 0;
    }
}

bool LinuxTray::add(platform::TrayPicture picture, const QString& tip) {
    // A second add while the icon is shown fails; callers use modify, or remove first.
    if (m_icon) return false;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // The schedule check adds the icon again every second: one line says why it stays away.
        if (!m_toldNoTray)
            qCDebug(lcLinux, "no notification area on this desktop: the tray icon and its menu are not shown");
        m_toldNoTray = true;
        return false;
    }
    m_icon = std::make_unique<QSystemTrayIcon>(icon(picture));
    m_icon->setToolTip(tip);
    m_picture = picture;
    m_tip = tip;
    // With this as context, the connection ends when the tray object is destroyed; remove also
    // ends it by destroying the icon.
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        const int message = mouseMessage(reason);
        if (message && m_handler) m_handler(message);
    });
    m_icon->show();
    return true;
}

bool LinuxTray::modify(platform::TrayPicture picture, const QString& tip) {
    if (!m_icon) return false;
    if (picture != m_picture) m_icon->setIcon(icon(picture));
    if (tip != m_tip) m_icon->setToolTip(tip);
    m_picture = picture;
    m_tip = tip;
    return true;
}

bool LinuxTray::remove() {
    // remove without a shown icon fails.
    if (!m_icon) return false;
    m_icon->hide();
    // m_picture and m_tip keep their old values until the next add sets them again.
    m_icon.reset();
    return true;
}

void LinuxTray::popupMenu(rt::Menu& menu) {
    QMenu popup;
    std::map<QAction*, rt::MenuItem*> items;
    for (const std::unique_ptr<rt::MenuItem>& item : menu.items) {
        if (!item->visible) continue;
        if (item->isSeparator()) {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(item->caption);
        action->setObjectName(item->name);
        action->setEnabled(item->enabled);
        items[action] = item.get();
    }
    // exec blocks until the menu closes and returns null when it is dismissed; null and separators
    // are not in the map, so nothing is called then.
    QAction* chosen = popup.exec(QCursor::pos());
    const auto it = items.find(chosen);
    if (it != items.end() && it->second->onClick) it->second->onClick();
}

}  // namespace linuxbackend
