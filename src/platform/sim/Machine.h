#pragma once
// The simulated machine: the world a scenario sets up (clock, screen, processor load, pointer and
// keyboard, power, services, windows of other programs, declared outside programs, update agent)
// and every platform facility implemented on it. All effects go into one Trace. Deterministic: it
// runs in the virtual time of a VirtualRuntime and schedules its own happenings as world events.

#include "platform/DriveMap.h"
#include "platform/Platform.h"
#include "platform/sim/DeclaredProgram.h"
#include "platform/sim/Trace.h"

#include <QDateTime>
#include <QPoint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace rt {
class VirtualRuntime;
struct Menu;
}  // namespace rt

namespace sim {

enum class PowerMode { Yes, No, Refuse };
enum class ServiceSetup { Stopped, Running, StartPending, StopPending, Absent };
enum class ServiceQuirk { NeverStarts, NeverStops, InstallFails, UninstallFails };
enum class UpdateAgentMode { Normal, Missing, FailSearch, FailDownload, FailInstall };
enum class ServiceRequest { Stop, Pause, Continue, Start };

struct TrayState {
    bool present = false;
    platform::TrayPicture picture = platform::TrayPicture::Normal;
    QString tip;
};

class Machine {
public:
    // driveCRoot: the host folder that is drive C: (fresh per scenario).
    Machine(rt::VirtualRuntime& runtime, const QString& driveCRoot);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    platform::Platform& platform();
    Trace& trace() { return m_trace; }
    rt::VirtualRuntime& runtime() { return m_rt; }

    // --- paths
    static QString programFolderWindows();  // "C:\Program Files\Lullmeter"
    QString driveCRoot() const;
    QString hostPath(const QString& windowsPath) const;

    // --- world set-up
    void setClock(const QDateTime& local);
    void setRegional(QChar dateSeparator, QChar timeSeparator);
    void setScreen(int widthPx, int heightPx);
    void setCpu(double percent);
    void setPointer(int x, int y);
    void keySpace();  // pressed and released now
    void keySpaceDown();
    void keySpaceUp();
    void setPowerHibernate(PowerMode mode);
    void setPowerSuspend(PowerMode mode);
    // The reason a refusal gives (the Windows calls give none: "", the default).
    void setPowerRefusalReason(const QString& reason);
    void setPowerSleep(qint64 ms);
    void setPowerOffObeyed(bool obey);
    void setPrivilegeError(unsigned code);
    void setTrayAvailable(bool available);
    void setAdminCheck(bool isAdmin);
    void setService(const QString& name, ServiceSetup state);
    void setServiceQuirk(const QString& name, ServiceQuirk quirk);
    void setServiceSetting(const QString& section, const QString& key, const QString& value);
    std::optional<QString> serviceSetting(const QString& section, const QString& key) const;

    // Windows of other programs. A new window appears on top of the z-order. addWindow adds none
    // and returns 0 when an owner is named and no window has that title.
    platform::WindowHandle addWindow(const QString& title, bool disabled = false,
                                     const QString& ownerTitle = QString());
    bool closeWindow(const QString& title);  // false when no such window
    bool addChild(const QString& title, const QString& parentTitle);

    // Outside programs.
    void declareProgram(const DeclaredProgram& program);

    // Update agent.
    void addUpdate(const QString& criteria, const QString& title, bool downloads = true);
    void setUpdateAgent(UpdateAgentMode mode);

    // --- program start and outside requests
    // The raw argument text of the program about to start, and the window style it is started with.
    void setCommandLineArguments(const QString& arguments);
    void setStartupWindowStyle(int style);
    // Delivers a request of the service control manager to the running program (no effect when the
    // program has not connected to it). Returns false when nothing received it.
    bool serviceRequest(ServiceRequest request);

    // Tray: a button press on the icon (513 left, 516 right). False when there is no icon.
    bool trayPress(int mouseMessage);
    rt::Menu* openMenu() const { return m_openMenu; }
    void closeMenu() { m_openMenu = nullptr; }
    TrayState trayState() const;

    // Called when a power action that is obeyed ends the program (before rt end()).
    void setProgramEndedHandler(std::function<void()> handler);
    // The program's process has gone (ended, or replaced by the next start): what the system held
    // for it goes with it, without a trace line of its own: its tray icon and open menu, its
    // connection to the service control manager.
    void programGone();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    rt::VirtualRuntime& m_rt;
    Trace m_trace;
    rt::Menu* m_openMenu = nullptr;
    friend struct Impl;
};

}  // namespace sim
