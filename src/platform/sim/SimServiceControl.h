/*
 * Simulates this program's service facility: the name is fixed, the display name, start mode,
 * accepted controls and debug flag are held in this object, and installation, settings, logging
 * and the listener go to the shared World.
 */
#pragma once
#include "platform/ServiceControl.h"

namespace sim {

struct World;

// NTService1 on the simulated machine: registration goes to the simulated service control manager.
class SimServiceControl : public platform::ServiceControl {
public:
    explicit SimServiceControl(World& world) : m_world(world) {}

    QString serviceName() const override;
    QString displayName() const override { return m_displayName; }
    void setDisplayName(const QString& name) override { m_displayName = name; }
    void setInteractive(bool interactive) override { m_interactive = interactive; }
    void setStartMode(int mode) override { m_startMode = mode; }
    void setControlsAccepted(int controls) override { m_controlsAccepted = controls; }
    int controlsAccepted() const override { return m_controlsAccepted; }
    void setDebug(bool debug) override { m_debug = debug; }
    bool debug() const override { return m_debug; }

    bool install() override;
    bool uninstall() override;
    void startService() override;

    QString getSetting(const QString& section, const QString& key, const QString& defaultValue) override;
    void saveSetting(const QString& section, const QString& key, const QString& value) override;
    void logEvent(int eventType, int eventId, const QString& message) override;
    void setListener(platform::ServiceEvents* listener) override;

private:
    World& m_world;
    // Starts equal to the fixed service name until setDisplayName replaces it.
    QString m_displayName = QStringLiteral("Lullmeter");
    bool m_interactive = false;
    int m_startMode = platform::StartManual;
    // By default the service starts manually and accepts only the stop control.
    int m_controlsAccepted = platform::AcceptStop;
    bool m_debug = false;
};

}  // namespace sim
