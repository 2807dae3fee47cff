#pragma once
// The state of the simulated machine that the facilities share: what the scenario set up and what
// the running program changed. Machine owns one; each facility holds a reference to it.

#include "platform/DriveMap.h"
#include "platform/Processes.h"
#include "platform/ServiceControl.h"
#include "platform/sim/DeclaredProgram.h"
#include "platform/sim/Machine.h"
#include "platform/sim/Trace.h"
#include "platform/sim/WindowList.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace rt {
class VirtualRuntime;
struct Menu;
}  // namespace rt

namespace sim {

struct World {
    World(rt::VirtualRuntime& runtime, Trace& trace, rt::Menu*& openMenu, const QString& driveCRoot);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    rt::VirtualRuntime& rt;
    Trace& trace;
    rt::Menu*& openMenu;
    platform::DriveMap drives;

    // World events of this machine; cancelled when it goes, so none outlives the state it touches.
    quint64 schedule(qint64 at_ms, std::function<void()> fn);
    void log(int eventType, int eventId, const QString& message);
    // A power action that takes effect: the program's process ends (never returns).
    [[noreturn]] void endProgram();

    // Regional settings, screen, input, processor load.
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    int screenWidth_px = 1024;
    int screenHeight_px = 768;
    double cpu = 0.0;
    QPoint pointer;
    bool spaceDown = false;
    bool spacePressedSinceQuery = false;

    // Power and session.
    PowerMode hibernate = PowerMode::Yes;
    PowerMode suspend = PowerMode::Yes;
    QString powerRefusalReason;
    qint64 powerSleep_ms = 8LL * 60 * 60 * 1000;
    bool powerOffObeyed = true;
    unsigned privilegeError = 0;
    std::function<void()> onProgramEnded;

    // System.
    unsigned lastError = 0;
    bool isAdministrator = false;
    QString commandLineArguments;
    int startupWindowStyle = platform::StyleNormalFocus;

    // Notification area.
    bool trayAvailable = true;
    TrayState tray;
    std::function<void(int)> trayMouseHandler;

    // Services in the service control manager, keyed by lower-case name.
    struct Service {
        QString name;
        bool present = false;
        platform::ServiceState state = platform::ServiceStopped;
        std::set<ServiceQuirk> quirks;
    };
    std::map<QString, Service> services;
    Service& service(const QString& name);  // created absent when unknown
    std::map<std::pair<QString, QString>, QString> serviceSettings;
    platform::ServiceEvents* serviceListener = nullptr;
    bool serviceConnected = false;

    // Update agent.
    struct DeclaredUpdate {
        QString criteria;
        QString title;
        bool downloads = true;
        QString id;
    };
    std::vector<DeclaredUpdate> updates;
    UpdateAgentMode updateAgent = UpdateAgentMode::Normal;
    // How long a download and an install take; the program's events run meanwhile.
    qint64 updateDownload_ms = 5000;
    qint64 updateInstall_ms = 5000;

    // Outside programs and windows.
    std::vector<DeclaredProgram> programs;
    WindowList windows;

private:
    std::vector<quint64> m_scheduled;
};

}  // namespace sim
