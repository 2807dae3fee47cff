#pragma once
// The host backend: builds every platform facility on the real machine. The buses and folders are
// options so that tests can point the backend at a private bus and temporary folders.

#include "platform/Platform.h"
#include "platform/Processes.h"

#include <QDBusConnection>
#include <QString>
#include <memory>
#include <optional>

namespace linuxbackend {

class XConnection;

struct Options {
    QString programFolder;                      // host folder; empty = the folder of the running executable
    // Host folder of drive C:; empty = "<programFolder>/drive_c", or in system mode the machine's
    // (root) or the user's own, which shows the machine's installed programs (UserDrive.h).
    QString driveCRoot;
    std::optional<QDBusConnection> systemBus;   // empty = the system bus
    std::optional<QDBusConnection> sessionBus;  // empty = the session bus (systemd user manager)
    // LULLMETER_POWER=dry-run: power requests are printed and none is performed. The programs started
    // inherit it: the powercfg stand-in prints the wake devices it would disarm.
    bool powerDryRun = qEnvironmentVariable("LULLMETER_POWER") == QLatin1String("dry-run");
    QString arguments;     // the program's raw argument text
    QString xDisplay;      // empty = $DISPLAY
    QString journalSocket = QStringLiteral("/run/systemd/journal/socket");
    // The window style the program was started with.
    int startupWindowStyle = platform::StyleNormalFocus;
    // The machine's privileged service is installed (or being installed by root): the settings come
    // from it, the maintenance time stamp and the service settings are the machine's, in the state
    // folder, and drive C: is the machine's for root and the user's own for a user.
    bool systemMode = false;
    // The privileged part runs (or can be started): the store, the administrator check and the
    // update programs go to it.
    bool settingsService = false;
    QString stateFolder;    // empty = /var/lib/lullmeter below systemRoot
    QString systemRoot;     // the root the installation writes below; empty = "/" (tests: a temporary folder)
    // The installation starts (and the removal stops) the program in the graphical sessions there are
    // now, through each user's manager (systemctl --user --machine=USER@.host). Tests leave them alone.
    bool reachUserSessions = true;
    QString runtimeFolder;  // the user's runtime folder; empty = $XDG_RUNTIME_DIR
    QString userStateFolder;  // where a user's own drive C: is kept; empty = $XDG_STATE_HOME, ~/.local/state
    // The main program's own start (no switch, not an update program): in a user's session it takes
    // over the reports that the machine's own sweeps left for the next user.
    bool serviceStart = false;
    // The program's login session; nullopt = $XDG_SESSION_ID, else the one logind finds for it.
    std::optional<QString> sessionId;
};

// The folder of the running executable.
QString executableFolder();

// What is missing when the programs cannot reach an X display (Qt's xcb platform, which they use
// unless QT_QPA_PLATFORM names another, and the backend's own connection); empty when one is there.
QString missingDisplay();

class Backend {
public:
    Backend();
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    platform::Platform& platform() { return m_platform; }

private:
    friend std::unique_ptr<Backend> createBackend(const Options& options);
    struct Facilities;  // the implementation of each facility, owned here
    std::unique_ptr<Facilities> m_facilities;
    platform::Platform m_platform;
};

std::unique_ptr<Backend> createBackend(const Options& options);

}  // namespace linuxbackend
