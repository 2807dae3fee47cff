#include "console/SaveFailure.h"

#include "common/LogEvent.h"
#include "console/ConsoleLog.h"
#include "core/Lullmeter.h"
#include "runtime/ErrorScope.h"
#include "runtime/Runtime.h"

#include <QWidget>

namespace console {

void reportFailedSave(QWidget* window, const QString& message, const QString& logText) {
    qCDebug(lcConsole, "a write to the settings database failed: %s", qUtf8Printable(logText));
    rt::ignoreErrors([&] { common::LogEvent(platform::EventError, common::EventIdGeneral, logText); });
    const bool shown = window && window->isVisible();
    if (shown) window->hide();
    rt::MsgBox(message, rt::Buttons::Ok, rt::Icon::Critical, core::programTitle());
    if (shown) window->show();
}

}  // namespace console
