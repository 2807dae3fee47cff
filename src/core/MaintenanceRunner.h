#pragma once
// The maintenance runner as the core calls it. The maintenance library implements it and hands it
// to the main program when it starts (startMainProgram); the program cannot start without it.

namespace core {

class MaintenanceRunner {
public:
    virtual ~MaintenanceRunner() = default;

    // The maintenance sequence: its four steps, always all four, in this order, with nothing between
    // them. Every caller has stopped the scheduler's timers before.
    void runSequence() {
        MAINT_RUN();
        MAINT_UPDATES();
        MAINT_AV();
        MAINT_WIN();
    }

    // Opens the progress window and marks the steps that are switched off.
    virtual void MAINT_RUN() = 0;
    // Runs the security, software and driver update programs, each waited for until it ends.
    virtual void MAINT_UPDATES() = 0;
    // Runs today's anti-virus sweep and Defender sweep under the sweep watchdog.
    virtual void MAINT_AV() = 0;
    // Runs disk clean-up, defragmentation and idle tasks under their watchdogs, then closes the
    // progress window, enables the tray menu again and writes the maintenance time stamp.
    virtual void MAINT_WIN() = 0;

    // The infection report: its load reads the last sweep's scanner log and shows what it found
    // (it has the main window's Timer13 unload it when there is nothing to show); the unload
    // deletes the scanner logs and enables the tray menu again.
    virtual void loadVirusWarn() = 0;
    virtual void unloadVirusWarn() = 0;

    // Reads the time stamp of the last maintenance and sets MaintenanceRecent.
    virtual void CheckMaintRecent() = 0;
};

}  // namespace core
