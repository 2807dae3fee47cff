#include "core/MainProgram.h"

#include "core/CoreForms.h"
#include "core/Hooks.h"
#include "core/Lullmeter.h"
#include "core/SharedState.h"
#include "runtime/FormHolder.h"
#include "store/Settings.h"

#include <memory>

namespace core {

namespace {
std::unique_ptr<CoreForms> g_forms;
std::unique_ptr<rt::FormHolder<Lullmeter>> g_main;
Hooks g_hooks;
}  // namespace

CoreForms& coreForms() { return *g_forms; }
Hooks& hooks() { return g_hooks; }

void startMainProgram() {
    stopMainProgram();
    store::resetSettings();
    store::registerSettingsVars();
    resetState();
    registerStateVars();
    g_forms = std::make_unique<CoreForms>();
    g_main = std::make_unique<rt::FormHolder<Lullmeter>>(QStringLiteral("Lullmeter"));
    g_main->get();
}

void stopMainProgram() {
    g_main.reset();
    g_forms.reset();
}

Lullmeter& mainWindow() { return g_main->get(); }
bool mainWindowExists() { return g_main && g_main->loaded(); }

}  // namespace core
