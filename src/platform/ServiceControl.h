#pragma once
// The service control each program carries: service registration, the link to the service
// control manager and its events, service settings and the event log.

#include <QString>
#include <functional>

namespace platform {

class ServiceEvents {
public:
    virtual ~ServiceEvents() = default;
    virtual void serviceStart(bool& success) = 0;
    virtual void serviceStop() = 0;
    virtual void servicePause(bool& success) = 0;
    virtual void serviceContinue(bool& success) = 0;
    virtual void serviceControl(int code) = 0;
};

// The start mode of a registered service, and the requests it accepts besides start (stop alone, or
// also pause and continue).
enum ServiceStartMode { StartAutomatic = 2, StartManual = 3 };
enum ServiceControlsAccepted { AcceptStop = 1, AcceptPauseContinue = 2 };

class ServiceControl {
public:
    virtual ~ServiceControl() = default;

    // Design values: service name and display name "Lullmeter".
    virtual QString serviceName() const = 0;
    virtual QString displayName() const = 0;
    virtual void setDisplayName(const QString& name) = 0;
    virtual void setInteractive(bool interactive) = 0;
    virtual void setStartMode(int mode) = 0;
    virtual void setControlsAccepted(int controls) = 0;
    virtual int controlsAccepted() const = 0;
    virtual void setDebug(bool debug) = 0;
    virtual bool debug() const = 0;

    virtual bool install() = 0;
    virtual bool uninstall() = 0;
    // Connects the running program to the service control manager; from then on the events are
    // delivered to the listener on the program's thread.
    virtual void startService() = 0;

    virtual QString getSetting(const QString& section, const QString& key, const QString& defaultValue) = 0;
    virtual void saveSetting(const QString& section, const QString& key, const QString& value) = 0;

    virtual void logEvent(int eventType, int eventId, const QString& message) = 0;

    virtual void setListener(ServiceEvents* listener) = 0;
};

// Service states as the service control manager reports them (1..7); 0 = not reachable.
enum ServiceState {
    ServiceUnreachable = 0,
    ServiceStopped = 1,
    ServiceStartPending = 2,
    ServiceStopPending = 3,
    ServiceRunning = 4,
    ServiceContinuePending = 5,
    ServicePausePending = 6,
    ServicePaused = 7,
};

class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    // machine empty = this computer. Returns 0 when the manager or the service cannot be reached.
    virtual int status(const QString& machine, const QString& service) = 0;
    virtual void start(const QString& machine, const QString& service) = 0;
    virtual void stop(const QString& machine, const QString& service) = 0;
};

}  // namespace platform
