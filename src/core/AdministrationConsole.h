#pragma once
// The administration console as the core calls it. The console library implements it and hands it
// to the main program when it starts (startMainProgram); the program cannot start without it.

namespace core {

class AdministrationConsole {
public:
    virtual ~AdministrationConsole() = default;

    // Loads the login window that guards the administration window (the tray command
    // "Administration", after it has stopped the scheduler and disabled the tray menu).
    virtual void loadLogin() = 0;
};

}  // namespace core
