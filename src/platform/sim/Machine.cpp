/*
 * Wires up the simulated machine: Impl builds one World and each Sim facility on it, then fills a
 * platform::Platform with pointers to them, which platform() hands out. The setters write scenario
 * state straight into the World, and the facilities read that state when the program calls them.
 * serviceRequest, trayPress and programGone play the outside system: they call the handlers the
 * program registered through the facilities, and they clear them when its process goes.
 */
#include "platform/sim/Machine.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimEventLog.h"
#include "platform/sim/SimFiles.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimPower.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimProcessorCounter.h"
#include "platform/sim/SimScreenSaver.h"
#include "platform/sim/SimServiceControl.h"
#include "platform/sim/SimServiceManager.h"
#include "platform/sim/SimSystem.h"
#include "platform/sim/SimTray.h"
#include "platform/sim/SimUpdateAgent.h"
#include "platform/sim/World.h"
#include "runtime/VirtualRuntime.h"

namespace sim {

struct Machine::Impl {
    // openMenu is a reference to the Machine's own pointer, so the World and Machine::openMenu()
    // share one menu slot.
    Impl(rt::VirtualRuntime& runtime, Trace& trace, rt::Menu*& openMenu, const QString& driveCRoot)
        : world(runtime, trace, openMenu, driveCRoot),
          power(world),
          eventLog(world),
          service(world),
          serviceManager(world),
          processes(world),
          files(world),
          desktop(world),
          input(world),
          cpu(world),
          screenSaver(world),
          tray(world),
          updates(world),
          system(world) {
        // These pointers go into this Impl, so the Platform is usable only while the Machine and
        // its Impl live.
        platform.power = &power;
        platform.eventLog = &eventLog;
        platform.service = &service;
        platform.serviceManager = &serviceManager;
        platform.processes = &processes;
        platform.files = &files;
        platform.desktop = &desktop;
        platform.input = &input;
        platform.cpu = &cpu;
        platform.screenSaver = &screenSaver;
        platform.tray = &tray;
        platform.updates = &updates;
        platform.system = &system;
    }

    // The world first: the facilities hold references to it and go before it.
    World world;
    SimPower power;
    SimEventLog eventLog;
    SimServiceControl service;
    SimServiceManager serviceManager;
    SimProcesses processes;
    SimFiles files;
    SimDesktop desktop;
    SimInput input;
    SimProcessorCounter cpu;
    SimScreenSaver screenSaver;
    SimTray tray;
    SimUpdateAgent updates;
    SimSystem system;
    platform::Platform platform;
};

namespace {

// Maps a scenario setup to the state a service reports. Absent has no state of its own and falls
// to ServiceUnreachable, though setService never stores it.
platform::ServiceState stateOf(ServiceSetup setup) {
    switch (setup) {
        case ServiceSetup::Stopped:
            return platform::ServiceStopped;
        case ServiceSetup::Running:
            return platform::ServiceRunning;
        case ServiceSetup::StartPending:
            return platform::ServiceStartPending;
        case ServiceSetup::StopPending:
            return platform::ServiceStopPending;
        case ServiceSetup::Absent:
            break;
    }
    return platform::ServiceUnreachable;
}

}  // namespace

Machine::Machine(rt::VirtualRuntime& runtime, const QString& driveCRoot) : m_rt(runtime) {
    // Built here, not in the initialiser list: it binds to members declared after d.
    d = std::make_unique<Impl>(runtime, m_trace, m_openMenu, driveCRoot);
}

// Defined here, where Impl is complete, which the unique_ptr<Impl> destructor needs.
Machine::~Machine() = default;

platform::Platform& Machine::platform() { return d->platform; }

QString Machine::programFolderWindows() { return QStringLiteral("C:\\Program Files\\Lullmeter"); }

QString Machine::driveCRoot() const { return d->world.drives.hostRoot(u'C'); }

QString Machine::hostPath(const QString& windowsPath) const { return d->world.drives.toHost(windowsPath); }

// The clock belongs to the runtime, not to the World.
void Machine::setClock(const QDateTime& local) { m_rt.setWallClock(local); }

void Machine::setRegional(QChar dateSeparator, QChar timeSeparator) {
    d->world.dateSeparator = dateSeparator;
    d->world.timeSeparator = timeSeparator;
}

void Machine::setScreen(int widthPx, int heightPx) {
    d->world.screenWidth_px = widthPx;
    d->world.screenHeight_px = heightPx;
}

void Machine::setCpu(double percent) { d->world.cpu = percent; }

void Machine::setPointer(int x, int y) { d->world.pointer = QPoint(x, y); }

// Only the pressed-since-query bit is set and spaceDown stays as it was, so the next query sees
// bit 0 without bit 15.
void Machine::keySpace() { d->world.spacePressedSinceQuery = true; }

// Going down also counts as a press for the next query.
void Machine::keySpaceDown() {
    d->world.spaceDown = true;
    d->world.spacePressedSinceQuery = true;
}

// The pressed-since-query flag is kept, so a query after a quick down and up still sees the press.
void Machine::keySpaceUp() { d->world.spaceDown = false; }

void Machine::setPowerHibernate(PowerMode mode) { d->world.hibernate = mode; }

void Machine::setPowerSuspend(PowerMode mode) { d->world.suspend = mode; }

void Machine::setPowerRefusalReason(const QString& reason) { d->world.powerRefusalReason = reason; }

void Machine::setPowerSleep(qint64 ms) { d->world.powerSleep_ms = ms; }

void Machine::setPowerOffObeyed(bool obey) { d->world.powerOffObeyed = obey; }

void Machine::setPrivilegeError(unsigned code) { d->world.privilegeError = code; }

void Machine::setTrayAvailable(bool available) { d->world.trayAvailable = available; }

void Machine::setAdminCheck(bool isAdmin) { d->world.isAdministrator = isAdmin; }

void Machine::setService(const QString& name, ServiceSetup state) {
    // The service is looked up by name. Absent only marks it not present and keeps its earlier
    // state value.
    World::Service& s = d->world.service(name);
    s.present = state != ServiceSetup::Absent;
    if (s.present) s.state = stateOf(state);
}

void Machine::setServiceQuirk(const QString& name, ServiceQuirk quirk) { d->world.service(name).quirks.insert(quirk); }

// A later value for the same section and key replaces the earlier one.
void Machine::setServiceSetting(const QString& section, const QString& key, const QString& value) {
    d->world.serviceSettings[{section, key}] = value;
}

std::optional<QString> Machine::serviceSetting(const QString& section, const QString& key) const {
    const auto it = d->world.serviceSettings.find({section, key});
    if (it == d->world.serviceSettings.end()) return std::nullopt;
    return it->second;
}

platform::WindowHandle Machine::addWindow(const QString& title, bool disabled, const QString& ownerTitle) {
    const platform::WindowHandle owner = ownerTitle.isEmpty() ? 0 : d->world.windows.findByTitle(ownerTitle);
    // A named owner that matches no window adds nothing and returns 0. An empty owner title means
    // no owner.
    if (!ownerTitle.isEmpty() && owner == 0) return 0;
    return d->world.windows.addTopLevel(title, disabled, owner);
}

bool Machine::closeWindow(const QString& title) {
    const platform::WindowHandle h = d->world.windows.findByTitle(title);
    // The && keeps remove from being called with handle 0.
    return h != 0 && d->world.windows.remove(h);
}

bool Machine::addChild(const QString& title, const QString& parentTitle) {
    const platform::WindowHandle parent = d->world.windows.findByTitle(parentTitle);
    // Fails when no window has the parent title, or when the window list returns 0 for the child.
    return parent != 0 && d->world.windows.addChild(parent, title) != 0;
}

// Declarations are appended; SimProcesses::launch searches from the back, so the latest one for a
// program wins.
void Machine::declareProgram(const DeclaredProgram& declared) { d->world.programs.push_back(declared); }

void Machine::addUpdate(const QString& criteria, const QString& title, bool downloads) {
    // Ids count from 1 in the order of addition; for example, the third update gets "update-3".
    const QString id = QStringLiteral("update-%1").arg(d->world.updates.size() + 1);
    d->world.updates.push_back(World::DeclaredUpdate{criteria, title, downloads, id});
}

void Machine::setUpdateAgent(UpdateAgentMode mode) { d->world.updateAgent = mode; }

void Machine::setCommandLineArguments(const QString& arguments) { d->world.commandLineArguments = arguments; }

void Machine::setStartupWindowStyle(int style) { d->world.startupWindowStyle = style; }

bool Machine::serviceRequest(ServiceRequest request) {
    World& w = d->world;
    platform::ServiceEvents* listener = w.serviceListener;
    // The request is not delivered without both a connection and a listener; this is the only
    // false return.
    if (!w.serviceConnected || !listener) return false;
    // The state updated is that of the service the service-control facility names, not one chosen
    // by the caller.
    World::Service& s = w.service(d->service.serviceName());
    // The manager's view follows what the program's handler reported.
    auto settle = [&s](bool success, platform::ServiceState state) {
        if (success && s.present) s.state = state;
    };
    bool success = true;
    switch (request) {
        case ServiceRequest::Start:
            listener->serviceStart(success);
            settle(success, platform::ServiceRunning);
            break;
        case ServiceRequest::Pause:
            listener->servicePause(success);
            settle(success, platform::ServicePaused);
            break;
        case ServiceRequest::Continue:
            listener->serviceContinue(success);
            settle(success, platform::ServiceRunning);
            break;
        case ServiceRequest::Stop:
            // Unlike the other requests, Stop sets the state to Stopped before the handler runs,
            // whatever the handler does, because serviceStop reports no outcome.
            settle(true, platform::ServiceStopped);
            listener->serviceStop();
            break;
    }
    // True means delivered, even when the handler reported failure.
    return true;
}

bool Machine::trayPress(int mouseMessage) {
    if (!d->world.tray.present) return false;
    // An icon with no handler still counts as pressed.
    if (d->world.trayMouseHandler) d->world.trayMouseHandler(mouseMessage);
    return true;
}

TrayState Machine::trayState() const { return d->world.tray; }

void Machine::setProgramEndedHandler(std::function<void()> handler) { d->world.onProgramEnded = std::move(handler); }

// Only what the program held is reset; the windows, declared programs, services and settings stay
// for the next start.
void Machine::programGone() {
    World& w = d->world;
    w.tray = TrayState{};
    w.trayMouseHandler = nullptr;
    w.openMenu = nullptr;
    w.serviceListener = nullptr;
    w.serviceConnected = false;
}

}  // namespace sim
