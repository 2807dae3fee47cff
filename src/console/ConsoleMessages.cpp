/*
 * Implements the console's message boxes on rt::MsgBox; a failed save goes to the debug log and
 * the event log before its box is shown.
 */
#include "console/ConsoleMessages.h"

#include "common/LogEvent.h"
#include "console/ConsoleLog.h"
#include "core/Lullmeter.h"

#include <QWidget>

namespace console {

void messageOver(QWidget* window, const QString& message, rt::Icon icon) {
    const bool shown = window && window->isVisible();
    if (shown) window->hide();
    rt::MsgBox(message, rt::Buttons::Ok, icon, core::programTitle());
    // A null window, or one already hidden, stays hidden after the box.
    if (!shown) return;
    window->show();
    window->activateWindow();
}

void reportFailedSave(QWidget* window, const QString& message, const QString& logText) {
    qCDebug(lcConsole, "a write to the settings database failed: %s", qUtf8Printable(logText));
    common::LogEvent(platform::EventError, common::EventIdGeneral, logText);
    messageOver(window, message, rt::Icon::Critical);
}

}  // namespace console
