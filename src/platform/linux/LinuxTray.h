#pragma once
#include "platform/Tray.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <map>
#include <memory>

namespace linuxbackend {

// The notification-area icon as a QSystemTrayIcon. Without a notification area every call fails,
// as adding an icon fails on a desktop without one, and the debug log says so once. A picture and
// tip that are shown already are not handed to the notification area again (the schedule check
// repeats them every second).
class LinuxTray : public QObject, public platform::Tray {
    Q_OBJECT
public:
    LinuxTray();
    ~LinuxTray() override;

    bool add(platform::TrayPicture picture, const QString& tip) override;
    bool modify(platform::TrayPicture picture, const QString& tip) override;
    bool remove() override;
    void setMouseHandler(std::function<void(int mouseMessage)> handler) override { m_handler = std::move(handler); }
    void popupMenu(rt::Menu& menu) override;

    static QIcon pictureIcon(platform::TrayPicture picture);
    // Windows mouse message of a tray activation; 0 for none.
    static int mouseMessage(QSystemTrayIcon::ActivationReason reason);

private:
    const QIcon& icon(platform::TrayPicture picture);

    std::unique_ptr<QSystemTrayIcon> m_icon;
    platform::TrayPicture m_picture = platform::TrayPicture::Normal;
    QString m_tip;
    std::map<platform::TrayPicture, QIcon> m_icons;
    std::function<void(int)> m_handler;
    bool m_toldNoTray = false;
};

}  // namespace linuxbackend
