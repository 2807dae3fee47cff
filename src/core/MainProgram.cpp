#include "core/MainProgram.h"

#include "core/AdministrationConsole.h"
#include "core/CoreForms.h"
#include "core/Lullmeter.h"
#include "core/MaintenanceRunner.h"
#include "core/SharedState.h"
#include "runtime/FormHolder.h"
#include "store/Settings.h"

#include <utility>

namespace core {

namespace {

// The objects of one run of the main program, in the order they are made.
struct Program {
    Program(std::unique_ptr<MaintenanceRunner> m, std::unique_ptr<AdministrationConsole> c)
        : maintenance(std::move(m)), console(std::move(c)) {}
    std::unique_ptr<MaintenanceRunner> maintenance;
    std::unique_ptr<AdministrationConsole> console;
    CoreForms forms;
    rt::FormHolder<Lullmeter> main{QStringLiteral("Lullmeter")};
};

// A plain pointer, destroyed only by stopMainProgram: at the end of the process the forms stay
// as they are. Qt ends the process with exit() when its display goes (a log-out, an X restart), and
// no window of ours may be deleted while the process's static objects are being destroyed.
Program* g_program = nullptr;

}  // namespace

void startMainProgram(std::unique_ptr<MaintenanceRunner> maintenance, std::unique_ptr<AdministrationConsole> console) {
    if (!maintenance || !console) qFatal("the main program cannot start without its maintenance runner and console");
    stopMainProgram();
    store::resetSettings();
    store::registerSettingsVars();
    resetState();
    registerStateVars();
    g_program = new Program(std::move(maintenance), std::move(console));
    g_program->main.get();
}

void stopMainProgram() { delete std::exchange(g_program, nullptr); }

Lullmeter& mainWindow() { return g_program->main.get(); }
bool mainWindowExists() { return g_program && g_program->main.loaded(); }
CoreForms& forms() { return g_program->forms; }
MaintenanceRunner& maintenanceRunner() { return *g_program->maintenance; }
AdministrationConsole& administrationConsole() { return *g_program->console; }

}  // namespace core
