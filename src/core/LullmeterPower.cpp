// Power capability and the power actions of the main window.

#include "core/ErrorScope.h"
#include "core/Lullmeter.h"
#include "platform/Platform.h"

#include <QPushButton>

namespace core {

void Lullmeter::CHECK_POWERSTATE() {
    ignoreErrors([&] { cmdHibernate->setEnabled(platform::get().power->hibernateAllowed()); });
    ignoreErrors([&] { cmdSuspend->setEnabled(platform::get().power->suspendAllowed()); });
}

}  // namespace core
