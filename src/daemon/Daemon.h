#pragma once
// The machine's privileged part: it owns the settings database and serves it to the program's
// instances over the system bus, installs the updates that the update programs find, and runs the
// program itself, headless, while no graphical user session exists.

#include "daemon/DaemonOptions.h"

#include <QString>
#include <memory>

namespace lmdaemon {

class Daemon {
public:
    explicit Daemon(const DaemonOptions& options);
    ~Daemon();
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    // Takes the bus name and starts serving; false, with the reason, when it cannot.
    bool start(QString* why);
    // Ends the headless program, if it runs, before the service ends.
    void stop();

    const QString& stateFolder() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace lmdaemon
