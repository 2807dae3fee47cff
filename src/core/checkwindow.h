#pragma once
// The hidden utility window that walks the top-level windows of the desktop and acts on the first
// whose lower-cased title matches: records the companion window of a logged-on user, asks a window
// to close, finds the Zone Alarm scan window.

#include "platform/Desktop.h"
#include "runtime/Form.h"

#include <QString>
#include <functional>

namespace core {

class checkwindow : public rt::Form {
    Q_OBJECT
public:
    checkwindow();

    void Form_Load();
    void Form_Unload() {}

    void CloseWindow(const QString& partialWindowCaption);
    void CLOSECLEANMGR(const QString& partialWindowCaption);
    void WATCHZONEALARM(const QString& partialWindowCaption);
    void TESTWATCHZONEALARM(const QString& partialWindowCaption);
    void EndTask(platform::WindowHandle Whnd);

    platform::WindowHandle ownHandle();

private:
    // The first window from the top of the z-order whose title passes the test; 0 when none.
    platform::WindowHandle walk(const std::function<bool(const QString& title)>& test);
};

}  // namespace core
