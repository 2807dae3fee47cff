// Installation and removal of the service: FIRSTSTART installs it after the agreement window,
// Timer9 starts it until it runs, Timer6 stops it until it has stopped and removes it. Both show
// their progress on the notice bar and end the program in every outcome.

#include "common/LogEvent.h"
#include "core/CoreForms.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SERVICE.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "platform/ServiceControl.h"
#include "runtime/Runtime.h"

#include <QLineEdit>

namespace core {

namespace {

const QString kServiceName = QStringLiteral("Lullmeter");
const QString kCompanionCaptionPart = QStringLiteral("lullmate");
const QString kRunning = QStringLiteral("Running");
const QString kStopped = QStringLiteral("Stopped");
constexpr int kServiceTick_ms = 1000;
constexpr int kStepPause_ms = 2000;
// The counter grows by two per tick and is tested between the two steps: the eleventh tick fails.
constexpr int kLastServiceTick = 20;

// Lets the notice bar show its new text for a moment.
void pauseWithEvents() {
    rt::DoEvents();
    rt::Sleep(kStepPause_ms);
    rt::DoEvents();
}

}  // namespace

void Lullmeter::showServiceStep(const QString& text) {
    forms().ENERGYDISPLAY.get().Text1->setText(text);
    // An empty status (no service manager to ask) says nothing; a tick that finds the service as
    // the last one did says nothing new.
    if (rt::runtime().hasScreen() || text.isEmpty() || text == m_lastSaidStep) return;
    m_lastSaidStep = text;
    sayOnStandardError(text);
}

void Lullmeter::FIRSTSTART() {
    forms().EULA.unload();
    auto* service = platform::get().service;
    showServiceStep(QStringLiteral("Installing Lullmeter Service"));
    pauseWithEvents();
    const QString displayNameBefore = service->displayName();
    service->setInteractive(true);
    service->setStartMode(platform::StartAutomatic);
    service->setDisplayName(kServiceName);
    if (!service->install()) {
        showServiceStep(QStringLiteral("Lullmeter Service Install Failed"));
        pauseWithEvents();
        rt::MsgBox(displayNameBefore + QStringLiteral(" Service failed to install, reboot & run installation again"),
                   rt::Buttons::Ok, rt::Icon::None, programTitle());
        DeleteIcon();
        rt::End();
    }
    service->saveSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("1000"));
    showServiceStep(QStringLiteral("Lullmeter Service Installed"));
    pauseWithEvents();
    Timer9.setInterval(kServiceTick_ms);
    rt::Error error;
    if (!armHeartbeat(&error)) {
        // The error step: logged, and the start goes on with Timer9, which ends the program.
        common::LogEvent(platform::EventError, common::EventIdInstallFailed,
                         QStringLiteral("[%1] %2").arg(QString::number(error.number), error.description));
        return;
    }
    service->setControlsAccepted(platform::AcceptPauseContinue);
    service->startService();
}

void Lullmeter::Timer9_Timer() {
    forms().ENERGYDISPLAY.get();
    ++ServiceTicks;
    ServiceStart(QString(), kServiceName);
    const QString status = ServiceStatus(QString(), kServiceName);
    showServiceStep(status);
    if (ServiceTicks >= kLastServiceTick) {
        rt::MsgBox(QStringLiteral("Attempt to Start the Lullmeter Service Failed, Please Reboot to activate service"),
                   rt::Buttons::Ok, rt::Icon::Critical, programTitle());
        DeleteIcon();
        rt::End();
    }
    if (status == kRunning) {
        pauseWithEvents();
        DeleteIcon();
        rt::End();
    }
    ++ServiceTicks;
}

void Lullmeter::Timer6_Timer() {
    ++ServiceTicks;
    ServiceStop(QString(), kServiceName);
    const QString status = ServiceStatus(QString(), kServiceName);
    showServiceStep(status);
    rt::DoEvents();
    if (ServiceTicks >= kLastServiceTick) {
        rt::MsgBox(QStringLiteral("Attempt to Stop the Lullmeter Service Failed"), rt::Buttons::Ok, rt::Icon::Critical,
                   programTitle());
        rt::End();
    }
    if (status != kStopped && !status.isEmpty()) {
        ++ServiceTicks;
        return;
    }
    forms().checkwindow.get().CLOSECLEANMGR(kCompanionCaptionPart);
    pauseWithEvents();
    const bool removed = platform::get().service->uninstall();
    if ((removed && status == kStopped) || status.isEmpty()) {
        showServiceStep(QStringLiteral("Starting Uninstallation"));
        pauseWithEvents();
        // Where the setup kit's uninstaller does not exist, its start fails quietly.
        platform::get().processes->start(QStringLiteral("\"%1\\st6unst.exe\" -n \"%2\\ST6UNST.LOG\"")
                                             .arg(state().WindowsDir, platform::get().files->programFolder()),
                                         platform::StyleNormalFocus);
        DeleteIcon();
        rt::End();
    }
    rt::Sleep(kStepPause_ms);
    rt::DoEvents();
    showServiceStep(QStringLiteral("Service Uninstalled Failed Can not uninstall Software, Reboot and re-attempt"));
    DeleteIcon();
    rt::End();
}

}  // namespace core
