// Handlers of the main window whose behaviour is not built yet.

#include "core/Lullmeter.h"

namespace core {

void Lullmeter::Form_Unload() {}

void Lullmeter::CONFIG1_Click() {}
void Lullmeter::VWAEL_Click() {}
void Lullmeter::SHUTDOWN1_Click() {}
void Lullmeter::RPCM_Click() {}
void Lullmeter::RPCMS_Click() {}
void Lullmeter::HIBER_Click() {}
void Lullmeter::MAINT_SHUTDOWN() {}
void Lullmeter::FIRSTSTART() {}
void Lullmeter::SHUT1() {}
void Lullmeter::GETSHUTDOWNPRIV() {}
void Lullmeter::FORCESHUTDOWN() {}
void Lullmeter::FORCELOGOUT() {}
void Lullmeter::cmdHibernate_Click() {}
void Lullmeter::cmdSuspend_Click() {}
void Lullmeter::WaitFor(const QString&) {}

void Lullmeter::Timer6_Timer() {}
void Lullmeter::Timer9_Timer() {}
void Lullmeter::Timer13_Timer() {}
void Lullmeter::Timer16_Timer() {}
void Lullmeter::Timer17_Timer() {}
void Lullmeter::Timer18_Timer() {}
void Lullmeter::Timer19_Timer() {}
void Lullmeter::Timer20_Timer() {}
void Lullmeter::Timer21_Timer() {}
void Lullmeter::Timer22_Timer() {}

}  // namespace core
