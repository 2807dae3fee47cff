#pragma once
// What the privileged part needs to know of its machine; tests point it at a private bus and
// temporary folders.

#include <QDBusConnection>
#include <QString>
#include <optional>

namespace lmdaemon {

struct DaemonOptions {
    QString programFolder;                     // host folder of the programs; empty = the folder of lullmeterd
    QString stateFolder;                       // empty = $STATE_DIRECTORY, else /var/lib/lullmeter
    std::optional<QDBusConnection> systemBus;  // empty = the system bus
    // Run the program itself, headless, while no graphical user session exists on the machine.
    bool runHeadless = true;
};

}  // namespace lmdaemon
