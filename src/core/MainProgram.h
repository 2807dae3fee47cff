#pragma once
// The main program's objects: the settings, the shared state, the windows of the core and the
// main window, created when the program starts, with the two libraries built on the core. The
// platform and the runtime must be installed first.

#include <memory>

namespace core {

class AdministrationConsole;
class Lullmeter;
class MaintenanceRunner;
struct CoreForms;

// Creates the main window and runs its load handler (the whole start-up). Without a maintenance
// runner or a console the program does not start: that is a fault of the program's build.
void startMainProgram(std::unique_ptr<MaintenanceRunner> maintenance, std::unique_ptr<AdministrationConsole> console);
// Tears the program's objects down (used between programs of one test process).
void stopMainProgram();

Lullmeter& mainWindow();
bool mainWindowExists();
// The windows of the core, created on first use.
CoreForms& forms();
MaintenanceRunner& maintenanceRunner();
AdministrationConsole& administrationConsole();

}  // namespace core
