#pragma once
// What an update program does: all its work happens while its only window loads, and it ends
// itself. The behaviour is the same whichever of the three designs the window has.

#include "runtime/Timer.h"
#include "updater/UpdateKind.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace rt {
class Form;
}

namespace platform {
struct Update;
class UpdateSession;
}  // namespace platform

namespace updater {

// The controls of the window that the program writes to.
struct UpdateControls {
    rt::Form& form;
    QLineEdit& Text1;
    QListWidget& List1;
    QListWidget& List2;
    QLabel& Label1;
};

class UpdateWindow {
public:
    UpdateWindow(UpdateKind kind, const UpdateControls& controls);

    // Checks the launch argument, then searches, downloads and installs the kind's updates and
    // writes the outcome to the event log. Never returns: the program ends inside.
    [[noreturn]] void Form_Load();

    // Shows the window about a second into a download or install, also when it was started hidden.
    rt::Timer Timer1;

private:
    void Timer1_Timer();
    void checkLaunchArgument();
    // The steps after the launch check: returns only when the update agent failed, ends the
    // program when all went well.
    void update();
    [[noreturn]] void noUpdate();
    // Keeps why a step of the agent failed, in the agent's words where it gave them.
    void failedStep(const QString& step, const platform::UpdateSession& session);
    // Writes the failure entry and, on a line of its own beside it, why the update failed.
    [[noreturn]] void failurePath();
    // A request to make the window visible. The process's first one takes the window style the
    // process was started with, as the system applies it: started hidden, the window stays hidden.
    void showRequest();
    void setStatus(const QString& text);
    // One sleep of five seconds, with pending window messages processed before and after it.
    void waitFiveSeconds();

    const KindTexts& m_texts;
    UpdateControls m_controls;
    bool m_showRequested = false;
    QString m_failureReason;
};

}  // namespace updater
