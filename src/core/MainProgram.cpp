#include "core/MainProgram.h"

#include "core/CoreForms.h"
#include "core/Hooks.h"
#include "core/Lullmeter.h"
#include "core/SharedState.h"
#include "runtime/FormHolder.h"
#include "store/Settings.h"

#include <utility>

namespace core {

namespace {

// The objects of one run of the main program, in the order they are made.
struct Program {
    CoreForms forms;
    rt::FormHolder<Lullmeter> main{QStringLiteral("Lullmeter")};
};

// A plain pointer, destroyed only by stopMainProgram: at the end of the process the forms stay
// as they are. Qt ends the process with exit() when its display goes (a log-out, an X restart), and
// no window of ours may be deleted while the process's static objects are being destroyed.
Program* g_program = nullptr;
Hooks g_hooks;

}  // namespace

CoreForms& coreForms() { return g_program->forms; }
Hooks& hooks() { return g_hooks; }

void startMainProgram() {
    stopMainProgram();
    store::resetSettings();
    store::registerSettingsVars();
    resetState();
    registerStateVars();
    g_program = new Program;
    g_program->main.get();
}

void stopMainProgram() { delete std::exchange(g_program, nullptr); }

Lullmeter& mainWindow() { return g_program->main.get(); }
bool mainWindowExists() { return g_program && g_program->main.loaded(); }

}  // namespace core
