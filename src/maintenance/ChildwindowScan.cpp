/*
 * Walks a window's children, settles the Zone Alarm sweep's result from their titles, and lists
 * the children that settle nothing.
 */
#include "maintenance/ChildwindowScan.h"

#include "core/Childwindow.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "store/Settings.h"

#include <QListWidget>

namespace maintenance {

namespace {
constexpr int kTitleChars = 254;
}  // namespace

void ListChildWindows(QListWidget* list, platform::WindowHandle window) {
    // The list is kept in shared state because the captureless callback can reach it only there.
    core::ChildWindowList = list;
    if (core::ChildWindowList) core::ChildWindowList->clear();
    core::enumChildWindows(window, [](platform::WindowHandle child) { return ChildWindowFound(child, 0); });
}

bool ChildWindowFound(platform::WindowHandle child, qint32) {
    const QString title = platform::get().desktop->title(child).left(kTitleChars);
    if (store::settings().SweepZoneAlarm == 1) {
        const QString lower = title.toLower();
        auto& result = core::state().ZoneAlarmResult;
        // "apply" is tested first, so a title holding both words counts as asking for the user.
        if (lower.contains(QLatin1String("apply"))) {
            result = core::ZoneAlarmNeedsUser;
            return false;
        }
        if (lower.contains(QLatin1String("done")) || lower.contains(QLatin1String("do&ne"))) {
            result = core::ZoneAlarmFinished;
            return false;
        }
    }
    // This line is reached only by a child that settled nothing, which includes every child when
    // the option is off.
    if (core::ChildWindowList) core::ChildWindowList->addItem(QString::number(child) + QStringLiteral(" - ") + title);
    return true;
}

}  // namespace maintenance
