#include "core/Childwindow.h"

#include "platform/Platform.h"

#include <QListWidget>

namespace core {

namespace {
const QString kShutdownDialogTitle = QStringLiteral("Shut Down Windows");
constexpr int kTitleChars = 253;
}  // namespace

QListWidget* ChildWindowList = nullptr;

void enumChildWindows(platform::WindowHandle parent, const std::function<bool(platform::WindowHandle)>& visit) {
    for (platform::WindowHandle child : platform::get().desktop->childWindows(parent))
        if (!visit(child)) return;
}

platform::WindowHandle CatchShutdownDialog(QListWidget* list, platform::WindowHandle window) {
    ChildWindowList = list;
    if (ChildWindowList) ChildWindowList->clear();
    platform::WindowHandle found = 0;
    enumChildWindows(window, [&found](platform::WindowHandle child) {
        if (!ShutdownDialogFound(child)) return true;
        found = child;
        return false;
    });
    return found;
}

bool ShutdownDialogFound(platform::WindowHandle window) {
    return platform::get().desktop->title(window).left(kTitleChars).contains(kShutdownDialogTitle);
}

}  // namespace core
