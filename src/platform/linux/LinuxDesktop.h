#pragma once
#include "platform/Desktop.h"

#include <QElapsedTimer>
#include <QPointer>
#include <map>

namespace linuxbackend {

class XConnection;

// Windows of the X display. An enumeration asks for every window's title and owner in one batch
// and keeps the answers briefly, so a walk that enumerates and then reads each title costs a few
// round trips instead of two per window.
class LinuxDesktop : public platform::Desktop {
public:
    explicit LinuxDesktop(XConnection& x);

    platform::WindowHandle desktopWindow() override;
    std::vector<platform::WindowHandle> topLevelWindows() override;
    std::vector<platform::WindowHandle> childWindows(platform::WindowHandle parent) override;
    bool isWindow(platform::WindowHandle window) override;
    QString title(platform::WindowHandle window) override;
    platform::WindowHandle owner(platform::WindowHandle window) override;
    bool isDisabled(platform::WindowHandle window) override;
    void postClose(platform::WindowHandle window) override;

    platform::WindowHandle handleOf(QWidget* form) override;
    void setTopMost(QWidget* form, bool topMost) override;
    bool setLayered(QWidget* form, int alpha) override;
    void bringToTop(QWidget* form) override;

    int screenWidthPx() override;
    int screenHeightPx() override;

    // How long the titles and owners of an enumeration are taken as current.
    void setBatchFresh(qint64 fresh_ms) { m_batchFresh_ms = fresh_ms; }

private:
    struct Facts {
        QString title;
        platform::WindowHandle owner = 0;
    };
    // Titles and owners of the windows, asked for all at once.
    std::map<platform::WindowHandle, Facts> fetchFacts(const std::vector<platform::WindowHandle>& windows);
    const Facts* freshFacts(platform::WindowHandle window);
    QWidget* ownForm(platform::WindowHandle window);
    bool supportsNetClose();

    XConnection& m_x;
    std::map<platform::WindowHandle, Facts> m_batch;
    QElapsedTimer m_batchAge;
    qint64 m_batchFresh_ms = 100;
    std::map<platform::WindowHandle, QPointer<QWidget>> m_forms;
};

}  // namespace linuxbackend
