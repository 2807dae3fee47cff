#include "console/Console.h"

#include "console/ConsoleForms.h"
#include "store/ACCDATA.h"

#include <QCheckBox>

namespace console {

namespace {

// The console of the running program. A new program's console is made before the previous one goes.
Console* g_console = nullptr;

// The store ticks the administration window's boxes by name, while the window is loaded.
void setAdminBox(const QString& checkBoxName, int value) {
    Admin* window = g_console ? g_console->forms().Admin.ifLoaded() : nullptr;
    if (auto* box = window ? window->findChild<QCheckBox*>(checkBoxName) : nullptr) box->setChecked(value == 1);
}

}  // namespace

Console::Console() : m_forms(std::make_unique<ConsoleForms>()) {
    g_console = this;
    store::ACCDATA::setAdminBoxHook(&setAdminBox);
}

Console::~Console() {
    if (g_console != this) return;
    g_console = nullptr;
    store::ACCDATA::setAdminBoxHook({});
}

void Console::loadLogin() { m_forms->login.get(); }

ConsoleForms& forms() { return g_console->forms(); }

}  // namespace console
