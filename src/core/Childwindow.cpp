#include "core/Childwindow.h"

#include "core/CoreForms.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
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

void CatchShutdownDialog(QListWidget* list, platform::WindowHandle window) {
    ChildWindowList = list;
    if (ChildWindowList) ChildWindowList->clear();
    enumChildWindows(window, [](platform::WindowHandle child) { return ShutdownDialogFound(child, 0) != 0; });
}

int ShutdownDialogFound(platform::WindowHandle window, qint32) {
    const QString title = platform::get().desktop->title(window).left(kTitleChars);
    if (!title.contains(kShutdownDialogTitle)) return 1;
    forms().checkwindow.get().EndTask(window);
    auto& main = mainWindow();
    main.Timer18.setInterval(0);
    main.loadShutdownBackdrop();
    return 0;
}

}  // namespace core
