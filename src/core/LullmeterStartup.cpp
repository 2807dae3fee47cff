// Start-up of the main program: the load handler of the main window, the command-line switches,
// the wake-armed devices, the factory schedule, the service heartbeat and the service events.

#include "common/LogEvent.h"
#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "core/StartupSwitch.h"
#include "core/WIND.h"
#include "core/WakeDevices.h"
#include "platform/Platform.h"
#include "platform/ServiceControl.h"
#include "runtime/Runtime.h"
#include "store/ACCDATA.h"
#include "store/Settings.h"
#include "store/StoreConnection.h"

#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <limits>

namespace core {

namespace {

constexpr int kStartupReportDelay_ms = 5000;
constexpr int kUninstallTick_ms = 1000;
// The exit status of a command line the program does not know, as command-line tools give it.
constexpr int kInvalidSwitchStatus = 2;

using SaveOutcome = store::ACCDATA::SaveOutcome;

// What the reset switch could not store and why, for its message and its event-log entry.
struct UnsavedReset {
    QString message;
    QString logEntry;
};

UnsavedReset describeUnsavedReset(SaveOutcome password, SaveOutcome schedule) {
    const QString file = store::StoreConnection::databaseFile();
    const QString head = QStringLiteral("Factory Settings could not be Saved");
    if (password != SaveOutcome::NoRow && schedule != SaveOutcome::NoRow) {
        // A missing, damaged or write-protected database took nothing.
        const QString unsaved = password == SaveOutcome::Saved ? QStringLiteral("the schedule was")
                                : schedule == SaveOutcome::Saved
                                    ? QStringLiteral("the administrator password was")
                                    : QStringLiteral("the administrator password and the schedule were");
        return {head + QStringLiteral(", the settings database cannot be written"),
                QStringLiteral("Lullmeter, ") + head + QStringLiteral(": ") + unsaved +
                    QStringLiteral(" not written to ") + file};
    }
    // A table without its row takes no write, however writable the database is: the administrator
    // must hear that the account (or the schedule) is missing, not that the file is protected.
    QStringList shown;
    QStringList logged;
    auto add = [&](SaveOutcome outcome, const QString& what, const QString& missing) {
        if (outcome == SaveOutcome::Saved) return;
        const QString why = outcome == SaveOutcome::NoRow ? QStringLiteral("the settings database has ") + missing
                                                          : QStringLiteral("the settings database cannot be written");
        shown << what + QStringLiteral(" was not saved, ") + why;
        logged << what + QStringLiteral(" was not written to ") + file + QStringLiteral(": ") + why;
    };
    add(password, QStringLiteral("the administrator password"), QStringLiteral("no administrator account"));
    add(schedule, QStringLiteral("the schedule"), QStringLiteral("no schedule row"));
    return {head + QStringLiteral(": ") + shown.join(QStringLiteral("; ")),
            QStringLiteral("Lullmeter, ") + head + QStringLiteral(": ") + logged.join(QStringLiteral("; "))};
}

}  // namespace

QString programTitle() { return QStringLiteral("Lullmeter"); }

void sayOnStandardError(const QString& line) {
    std::fprintf(stderr, "lullmeter: %s\n", qUtf8Printable(line));
    std::fflush(stderr);
}

void Lullmeter::Form_Load() {
    hide();
    state().VersionText = QStringLiteral("%1.%2.%3")
                              .arg(LULLMETER_VERSION_MAJOR)
                              .arg(LULLMETER_VERSION_MINOR)
                              .arg(LULLMETER_VERSION_PATCH);
    VER->caption = QStringLiteral("Lullmeter Enterprise v") + state().VersionText;
    MENOFF();
    disarmWakeDevices();
    platform::get().tray->setMouseHandler([this](int mouseMessage) { trayMouse(mouseMessage); });
    CreateIcon();
    // The hidden main window has no task-bar button, so there is no task-list entry to leave.
    platform::get().processes->start(QStringLiteral("powercfg.exe /hibernate on"), platform::StyleHidden);
    GetWindowsDir();
    GetSystemDir();
    store::ACCDATA::READUSER();
    store::ACCDATA::READOPTIONS();
    store::ACCDATA::READSCHEDULE();
    store::ACCDATA::READAVSCAN();
    store::ACCDATA::READDEFSCAN();
    reportUnusableStore();
    CHECK_POWERSTATE();
    if (!handleCommandLine()) return;
    normalStart();
}

void Lullmeter::disarmWakeDevices() {
    objDOS = std::make_unique<DOSCONVERT>();
    objDOS->ReceiveOutputs = [this](QString& chunk) { objDOS_ReceiveOutputs(chunk); };
    objDOS->setCommandLine(QStringLiteral("powercfg.exe /devicequery wake_armed"));
    objDOS->ExecuteCommand();
    // A box not made yet is empty.
    for (auto* box : {&Text1, &Text2, &Text3, &Text4, &Text5}) {
        if (box->made() && !(*box)->text().isEmpty())
            platform::get().processes->start(disableWakeCommand((*box)->text()), platform::StyleHidden);
    }
}

void Lullmeter::objDOS_ReceiveOutputs(QString& CommandOutputs) {
    if (!takeWakeDeviceChunk(CommandOutputs)) return;
    for (auto* box : {&Text1, &Text2, &Text3, &Text4, &Text5}) {
        if (!box->made() || (*box)->text().isEmpty()) {
            (*box)->setText(CommandOutputs);
            return;
        }
    }
}

// Returns false when the start-up ends here (a switch that hands over or ends the program).
bool Lullmeter::handleCommandLine() {
    switch (startupSwitch(platform::get().system->commandLineArguments())) {
        case StartupSwitch::None:
            return true;
        case StartupSwitch::Install:
            store::settings().EulaAccepted = QStringLiteral("0");
            ServiceTicks = 0;
            forms().EULA.get();
            MENON();
            return false;
        case StartupSwitch::Uninstall:
            forms().ENERGYDISPLAY.get();
            ServiceTicks = 0;
            showServiceStep(QStringLiteral("Stopping Service"));
            Timer6.setInterval(kUninstallTick_ms);
            MENON();
            return false;
        case StartupSwitch::Debug:
            platform::get().service->setDebug(true);
            return true;
        case StartupSwitch::Reset:
            MENOFF();
            // Resetting the administrator password is itself an administrator's act: anybody else
            // could otherwise open the console by resetting it.
            if (!platform::get().system->isAdministrator()) {
                rt::MsgBox(QStringLiteral("Factory Settings can only be reset by an Administrator"), rt::Buttons::Ok,
                           rt::Icon::Critical, programTitle());
                rt::End();
            }
            store::ACCDATA::RESETPASSWORD();
            {
                const SaveOutcome password = store::ACCDATA::lastSave();
                RESETFACTORY();
                const SaveOutcome schedule = store::ACCDATA::lastSave();
                if (password == SaveOutcome::Saved && schedule == SaveOutcome::Saved) {
                    rt::MsgBox(QStringLiteral("Factory Settings Saved, Please restart the service"), rt::Buttons::Ok,
                               rt::Icon::None, programTitle());
                } else {
                    // Saying "Saved" would leave the old password and schedule in force unnoticed.
                    const UnsavedReset unsaved = describeUnsavedReset(password, schedule);
                    common::LogEvent(platform::EventError, common::EventIdGeneral, unsaved.logEntry);
                    rt::MsgBox(unsaved.message, rt::Buttons::Ok, rt::Icon::Critical, programTitle());
                }
            }
            MENON();
            rt::End();
        case StartupSwitch::Invalid: {
            const QString refusal = QStringLiteral("Invalid command option");
            // Started from a terminal or a script, or on a display nobody watches, the box alone
            // would tell nobody: the line comes before it, the failing status after it. On no
            // screen the box would only say the line again.
            sayOnStandardError(refusal);
            if (rt::runtime().hasScreen()) rt::MsgBox(refusal, rt::Buttons::Ok, rt::Icon::None, programTitle());
            rt::End(kInvalidSwitchStatus);
        }
    }
    return false;
}

void Lullmeter::normalStart() {
    auto* service = platform::get().service;
    MENON();
    armHeartbeat();
    service->setControlsAccepted(platform::AcceptPauseContinue);
    service->setListener(this);
    service->startService();
    Timer16.setInterval(kStartupReportDelay_ms);
    Timer1.setInterval(kScheduleCheck_ms);
    common::LogEvent(platform::EventSuccess, common::EventIdServiceStarted,
                     QStringLiteral("Lullmeter Service Started"));
    if (store::settings().ReplaceShutdownDialog == 1) Timer18.setInterval(kShutdownWatch_ms);
    FIRST_initCPU();
}

bool Lullmeter::armHeartbeat(rt::Error* error) {
    const QString text = platform::get().service->getSetting(QStringLiteral("Parameters"),
                                                             QStringLiteral("TimerInterval"), QStringLiteral("2000"));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    rt::Error failure;
    if (!ok)
        failure = {rt::kErrorTypeMismatch, QStringLiteral("Type mismatch")};
    else if (value > std::numeric_limits<qint16>::max() || value < std::numeric_limits<qint16>::min())
        failure = {rt::kErrorOverflow, QStringLiteral("Overflow")};
    else if (value < 0)
        failure = {rt::kErrorInvalidPropertyValue, QStringLiteral("Invalid property value")};
    if (failure.number != 0) {
        if (error) *error = failure;
        return false;
    }
    Timer.setInterval(value);
    return true;
}

void Lullmeter::RESETFACTORY() {
    store::settings().WeekSchedule = store::WeeklySchedule::factory();
    // The weekend flag keeps its stored value, also when a Null in the schedule stopped the
    // start-up's read before it loaded the flag (the settings would hold the default then).
    store::ACCDATA::SAVESCHEDULEDAYS();
}

void Lullmeter::reportUnusableStore() {
    // The store procedures fail quietly and the program runs on with the defaults; one entry says
    // which file could not be used and why.
    const QString problem = store::StoreConnection::openProblem();
    if (problem.isEmpty()) return;
    common::LogEvent(platform::EventError, common::EventIdGeneral,
                     QStringLiteral("Lullmeter, the settings database ") + store::StoreConnection::databaseFile() +
                         QStringLiteral(" cannot be opened: ") + problem);
}

void Lullmeter::Timer_Timer() {
    // The heartbeat fires once, one interval after the start.
    Timer.setInterval(0);
}

void Lullmeter::serviceContinue(bool& success) {
    Timer.setEnabled(true);
    success = true;
    common::LogEvent(platform::EventInformation, common::EventIdGeneral, QStringLiteral("Service continued"));
}

void Lullmeter::serviceControl(int) {}

void Lullmeter::servicePause(bool& success) {
    Timer.setEnabled(false);
    common::LogEvent(platform::EventError, common::EventIdServicePaused, QStringLiteral("Service paused"));
    success = true;
}

void Lullmeter::serviceStart(bool& success) {
    success = true;
    Timer1.setInterval(kScheduleCheck_ms);
}

void Lullmeter::serviceStop() {
    // Every window closes with the main window, so that no process without a service is left.
    rt::unloadAllForms();
    rt::End();
}

}  // namespace core
