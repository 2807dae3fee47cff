#pragma once
// The unit tests' way to what the main window keeps to itself (Lullmeter.h names this struct its
// friend): procedures that no other window calls, and fields that only its own handlers set.

#include "core/Lullmeter.h"
#include "core/MainProgram.h"

namespace core {

struct LullmeterTestSeam {
    static void SHUT1() { mainWindow().SHUT1(); }
    static void cmdHibernate_Click() { mainWindow().cmdHibernate_Click(); }
    static void cmdSuspend_Click() { mainWindow().cmdSuspend_Click(); }
    static void FORCELOGOUT() { mainWindow().FORCELOGOUT(); }
    static void setUserDelaySeconds(qint32 seconds) { mainWindow().UserDelaySeconds = seconds; }
};

}  // namespace core
