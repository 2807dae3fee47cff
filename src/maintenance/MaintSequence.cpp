// The maintenance sequence's own steps: the progress window with the steps that are off struck
// through, the three update programs, and the three Windows tasks under their watchdogs.

#include "common/LogEvent.h"
#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "maintenance/MaintStamp.h"
#include "maintenance/MaintenanceForms.h"
#include "maintenance/Runner.h"
#include "platform/LaunchWord.h"
#include "platform/Platform.h"
#include "runtime/Runtime.h"
#include "store/Settings.h"

namespace maintenance {

// A Windows task of the sequence, run under its watchdog.
struct WindowsTask {
    qint16 store::OptionFlags::*flag;
    // Which of the main window's timers acts as the task's watchdog. It ticks every
    // core::kWatchdogTick_ms while the task runs, and setting its interval to 0 stops it
    // afterwards.
    rt::Timer core::Lullmeter::*watchdog;
    QString windowText;  // part of its window's title, to ask that window to close after a time-out
    QString title;
    QString startMessage;
    QString commandLine;
    // The progress window's check box. It is ticked once the task's command returns, whatever the
    // outcome reported.
    QCheckBox* Ui::Maint::*box;
    QString timedOutMessage;  // behind the title
};

namespace {

// How long the "Maintenance Complete" status stays up, in milliseconds, before the window is
// unloaded; the thread sleeps through it.
constexpr int kCompletePause_ms = 5000;

struct UpdateStep {
    // The setting that must be exactly 1 for the step to run; any other value skips it.
    qint16 store::OptionFlags::*flag;
    QString status;
    QString message;
    // Run from the program folder, with " -" and the launch word appended.
    QString programFile;
    QCheckBox* Ui::Maint::*box;
};

// MAINT_UPDATES runs these in this order, security first and drivers last.
const UpdateStep kUpdateSteps[] = {
    {&store::OptionFlags::UpdateSecurity, QStringLiteral("Security Update"),
     QStringLiteral("Lullmeter, Windows Security Updating"), QStringLiteral("sollary.exe"), &Ui::Maint::Check1},
    {&store::OptionFlags::UpdateSoftware, QStringLiteral("Software Update"),
     QStringLiteral("Lullmeter, Windows Software Updating"), QStringLiteral("quennet.exe"), &Ui::Maint::Check2},
    {&store::OptionFlags::UpdateDrivers, QStringLiteral("Drivers Update"),
     QStringLiteral("Lullmeter, Windows Drivers Updating"), QStringLiteral("varrick.exe"), &Ui::Maint::Check3},
};

// The clean-up and the idle tasks have a 30-minute watchdog and say so; the defragmentation's is
// 60 minutes.
const WindowsTask kCleanup{&store::OptionFlags::MaintCleanup,
                           &core::Lullmeter::Timer21,
                           QStringLiteral("disk cleanup"),
                           QStringLiteral("Windows Cleanup"),
                           QStringLiteral("Lullmeter, Windows CleanUp Started"),
                           QStringLiteral("cleanmgr /sagerun:11"),
                           &Ui::Maint::Check6,
                           QStringLiteral(" Timedout, 30 mins")};
const WindowsTask kDefrag{&store::OptionFlags::MaintDefrag,
                          &core::Lullmeter::Timer17,
                          QStringLiteral("defrag"),
                          QStringLiteral("Windows Defrag"),
                          QStringLiteral("Lullmeter, Windows Defrag Started"),
                          QStringLiteral("defrag c:\\ -f -v"),
                          &Ui::Maint::Check7,
                          QStringLiteral(" Timedout, 60 mins")};
// Shares Timer21 with the clean-up. The two run one after another, and runWindowsTask stops the
// timer before it returns, so their watchdogs never overlap.
const WindowsTask kTuneup{&store::OptionFlags::MaintTuneup,
                          &core::Lullmeter::Timer21,
                          QStringLiteral("RUNDLL32"),
                          QStringLiteral("Windows Tuneup"),
                          QStringLiteral("Lullmeter, Windows TuneUp Started"),
                          QStringLiteral("RUNDLL32.EXE advapi32.dll,ProcessIdleTasks"),
                          &Ui::Maint::Check8,
                          QStringLiteral(" Timedout, 30 mins")};

// Only the strike-out attribute changes and the rest of the label's font is kept; passing false
// clears an existing strike-out.
void strikeThrough(QLabel* label, bool struck) {
    QFont font = label->font();
    font.setStrikeOut(struck);
    label->setFont(font);
}

// Every event of the sequence uses the general event id; only its type, success or error, varies.
void log(platform::EventType type, const QString& message) { common::LogEvent(type, common::EventIdGeneral, message); }

}  // namespace

// Prepares the progress window before any step starts by striking through each row whose setting
// is 0.
void Runner::MAINT_RUN() {
    const store::Settings& set = store::settings();
    auto& s = core::state();
    Maint& m = maint();
    // The anti-virus row is struck only when all six third-party sweeps are off; Defender has its
    // own row.
    const bool noAntiVirus = set.SweepSophos == 0 && set.SweepMcAfee == 0 && set.SweepNorton == 0 &&
                             set.SweepAvg == 0 && set.SweepCa == 0 && set.SweepZoneAlarm == 0;
    const std::pair<QLabel*, bool> rows[] = {
        {m.Label3, set.UpdateSecurity == 0}, {m.Label4, set.UpdateSoftware == 0},
        {m.Label5, set.UpdateDrivers == 0},  {m.Label7, noAntiVirus},
        {m.Label6, set.SweepDefender == 0},  {m.Label8, set.MaintCleanup == 0},
        {m.Label9, set.MaintDefrag == 0},    {m.Label10, set.MaintTuneup == 0},
    };
    for (const auto& [label, off] : rows)
        if (off) strikeThrough(label, true);
    // Label11 loses its strike-out only for a request of maintenance followed by power-off;
    // otherwise its font is left as it is.
    if (s.RequestMode == core::RequestMaintenanceThenPowerOff) strikeThrough(m.Label11, false);
    // The request is cleared once read, so it is consumed by this run.
    s.RequestMode = core::RequestNone;
}

void Runner::MAINT_UPDATES() {
    const store::Settings& set = store::settings();
    auto& s = core::state();
    s.ShellWindowStyle = platform::StyleHidden;
    s.WatchdogTicks = 0;
    for (const UpdateStep& step : kUpdateSteps) {
        if (set.*step.flag != 1) continue;
        setStatus(step.status);
        log(platform::EventSuccess, step.message);
        // Processes pending events so that the new status line is painted before the program is
        // waited for.
        rt::DoEvents();
        // For example, with program folder C:\P and the security step, the command is
        // C:\P\sollary.exe - followed by the launch word.
        core::mainWindow().WaitFor(platform::get().files->programFolder() + QLatin1Char('\\') + step.programFile +
                                   QStringLiteral(" -") + QString::fromUtf16(platform::kLaunchWord));
        (maint().*step.box)->setCheckState(Qt::Checked);
    }
}

void Runner::MAINT_WIN() {
    const store::Settings& set = store::settings();
    auto& s = core::state();
    // Only the clean-up runs with a normal, focused window; the style is switched back to hidden
    // before the defragmentation and the tune-up.
    s.ShellWindowStyle = platform::StyleNormalFocus;
    if (set.MaintCleanup == 1) runWindowsTask(kCleanup);
    s.ShellWindowStyle = platform::StyleHidden;
    if (set.MaintDefrag == 1) runWindowsTask(kDefrag);
    if (set.MaintTuneup == 1) runWindowsTask(kTuneup);
    setStatus(QStringLiteral("Maintenance Complete"));
    rt::DoEvents();
    // Nothing repaints during the pause: a window shown a moment ago (every step off) would stay
    // black through it, since the display had not shown it yet when the events were looked at.
    rt::runtime().paintNow(maint());
    rt::Sleep(kCompletePause_ms);
    rt::DoEvents();
    // The timer is stopped only if the window is still loaded; ifLoaded avoids creating the window
    // just to stop its timer.
    if (Maint* m = m_forms->Maint.ifLoaded()) m->Timer1.setInterval(0);
    m_forms->Maint.unload();
    core::mainWindow().MENON();
    // Written last, so the stamp marks only a sequence that reached its end.
    WriteMaintStamp();
}

// For each task it resets the tick count, starts the watchdog, puts the window text and title in
// shared state for ReportStepResult, waits for the command, reports the outcome, ticks the box,
// and stops the watchdog.
void Runner::runWindowsTask(const WindowsTask& task) {
    auto& s = core::state();
    core::Lullmeter& main = core::mainWindow();
    rt::Timer& watchdog = main.*task.watchdog;
    s.WatchdogTicks = 0;
    watchdog.setInterval(core::kWatchdogTick_ms);
    s.StepWindowText = task.windowText;
    s.StepTitle = task.title;
    setStatus(s.StepTitle);
    log(platform::EventSuccess, task.startMessage);
    rt::DoEvents();
    main.WaitFor(task.commandLine);
    ReportStepResult(task);
    (maint().*task.box)->setCheckState(Qt::Checked);
    // Stopping the timer here keeps the shared Timer21 from running on into the next task.
    watchdog.setInterval(0);
}

// Logs one event per task. A time-out takes precedence over a failed start, and the task counts as
// finished only when StepRan is 1 with no time-out.
void Runner::ReportStepResult(const WindowsTask& task) {
    const auto& s = core::state();
    // For example, a timed-out clean-up logs "Lullmeter, Windows Cleanup Timedout, 30 mins".
    const QString prefix = QStringLiteral("Lullmeter, ") + s.StepTitle;
    if (s.StepTimedOut != 0) {
        log(platform::EventError, prefix + task.timedOutMessage);
        // The task goes on running; only its window is asked to close.
        core::forms().checkwindow.get().CLOSECLEANMGR(s.StepWindowText);
    } else if (s.StepRan != 1) {
        log(platform::EventError, prefix + QStringLiteral(" Failed to Start"));
    } else {
        log(platform::EventSuccess, prefix + QStringLiteral(" Finished"));
    }
}

}  // namespace maintenance
