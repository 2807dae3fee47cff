/*
 * A hidden, frameless utility window that searches the desktop's top-level windows by title. walk
 * returns the first handle whose title passes a test, or 0 when none does, and processes events
 * after each window it rejects. The other methods build on walk to flag a logged-on user, close a
 * matching window, or record the ZoneAlarm scan window in the shared state.
 */
#include "core/checkwindow.h"

#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "core/WindowTitles.h"
#include "platform/Platform.h"
#include "runtime/Runtime.h"

#include <QListWidget>

namespace core {

checkwindow::checkwindow() : rt::Form(QStringLiteral("checkwindow")) {
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("LM"));
}

void checkwindow::Form_Load() {
    // Its handle is asked for here as well; EndTask compares each target window against it.
    setVisible(false);
    ownHandle();
}

platform::WindowHandle checkwindow::ownHandle() { return platform::get().desktop->handleOf(this); }

platform::WindowHandle checkwindow::walk(const std::function<bool(const QString&)>& test) {
    auto* desktop = platform::get().desktop;
    for (platform::WindowHandle h : desktop->topLevelWindows()) {
        if (desktop->isWindow(h) && test(desktop->title(h))) return h;
        rt::DoEvents();
    }
    return 0;
}

void checkwindow::CloseWindow(const QString& partialWindowCaption) {
    // A window whose title holds the caption counts as a logged-on user; when no window matches,
    // UserLoggedOn is left unchanged.
    if (walk([&](const QString& title) { return titleHoldsCaption(title, partialWindowCaption); }))
        state().UserLoggedOn = 1;
}

void checkwindow::CLOSECLEANMGR(const QString& partialWindowCaption) {
    if (auto h = walk([&](const QString& title) { return titleHoldsCaption(title, partialWindowCaption); })) EndTask(h);
}

void checkwindow::WATCHZONEALARM(const QString&) {
    state().ZoneAlarmScanWindow = 0;
    // ZA1 is used only while the main window exists; otherwise the scan window is just recorded in
    // the shared state.
    QListWidget* za1 = mainWindowExists() ? mainWindow().ZA1.get() : nullptr;
    if (za1) za1->clear();
    if (auto h = walk(isZoneAlarmScanTitle)) {
        if (za1) za1->addItem(platform::get().desktop->title(h) + QLatin1Char(' ') + QString::number(h));
        state().ZoneAlarmScanWindow = static_cast<qint32>(h);
    }
}

void checkwindow::TESTWATCHZONEALARM(const QString&) {
    state().ZoneAlarmScanWindow = 0;
    if (mainWindowExists()) mainWindow().ZA1->clear();
    if (auto h = walk(isZoneAlarmScanTitle)) state().ZoneAlarmScanWindow = static_cast<qint32>(h);
}

void checkwindow::EndTask(platform::WindowHandle Whnd) {
    auto* desktop = platform::get().desktop;
    const auto own = ownHandle();
    // Closing our own utility window (or one it owns) would leave the program without its walks.
    if (Whnd == own || desktop->owner(Whnd) == own) rt::End();
    // No close request is posted to a disabled window, so it stays open.
    if (desktop->isDisabled(Whnd)) return;
    desktop->postClose(Whnd);
}

}  // namespace core
