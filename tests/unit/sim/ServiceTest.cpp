/*
 * Exercises the simulated service layer reached through the fixture's platform: a ServiceControl
 * for the program's own service, a ServiceManager that reports status by name, and the
 * sim::Machine, whose setters arrange service state, quirks, settings and incoming requests. Each
 * test makes calls in a fixed order and checks the manager status after each step. Some tests also
 * compare the machine's trace, which records one line per install, uninstall, start, stop and log
 * call in call order, refused calls included.
 */
#include "SimFixture.h"

namespace {

class SimServiceTest : public SimFixture {
protected:
    // Passes an empty first argument and the fixed name, so every check in these tests reads the
    // same single service.
    int status() { return p().serviceManager->status(QString(), QStringLiteral("Lullmeter")); }
};

// Records each callback in delivery order and returns answer through the success flag of start,
// pause and continue, so a test can make the program refuse a request by clearing answer.
struct Listener : platform::ServiceEvents {
    QStringList seen;
    bool answer = true;
    void serviceStart(bool& success) override {
        seen << QStringLiteral("start");
        success = answer;
    }
    void serviceStop() override { seen << QStringLiteral("stop"); }
    void servicePause(bool& success) override {
        seen << QStringLiteral("pause");
        success = answer;
    }
    void serviceContinue(bool& success) override {
        seen << QStringLiteral("continue");
        success = answer;
    }
    void serviceControl(int) override {}
};

TEST_F(SimServiceTest, InstallStartStopUninstallWalkTheManagerStates) {
    platform::ServiceControl& svc = *p().service;
    platform::ServiceManager& scm = *p().serviceManager;
    EXPECT_EQ(svc.serviceName(), QStringLiteral("Lullmeter"));
    // Before any install the manager cannot find the service, so this first uninstall fails, yet
    // the trace still lists it.
    EXPECT_EQ(status(), platform::ServiceUnreachable);
    EXPECT_FALSE(svc.uninstall());

    EXPECT_TRUE(svc.install());
    EXPECT_EQ(status(), platform::ServiceStopped);
    // The refused second install also appears in the trace as its own line.
    EXPECT_FALSE(svc.install());  // already registered
    scm.start(QString(), QStringLiteral("Lullmeter"));
    EXPECT_EQ(status(), platform::ServiceRunning);
    scm.stop(QString(), QStringLiteral("Lullmeter"));
    EXPECT_EQ(status(), platform::ServiceStopped);
    EXPECT_TRUE(svc.uninstall());
    EXPECT_EQ(status(), platform::ServiceUnreachable);

    // Six lines, one per call: the failed first uninstall and the refused second install are
    // recorded like the four calls that succeeded.
    EXPECT_EQ(
        trace(),
        (QStringList{QStringLiteral("service uninstall \"Lullmeter\""), QStringLiteral("service install \"Lullmeter\""),
                     QStringLiteral("service install \"Lullmeter\""), QStringLiteral("service start \"Lullmeter\""),
                     QStringLiteral("service stop \"Lullmeter\""), QStringLiteral("service uninstall \"Lullmeter\"")}));
}

TEST_F(SimServiceTest, QuirksKeepTheServicePendingOrFailRegistration) {
    platform::ServiceManager& scm = *p().serviceManager;
    // The machine registers the service as stopped directly, with no install call and no trace
    // line.
    machine.setService(QStringLiteral("Lullmeter"), sim::ServiceSetup::Stopped);
    machine.setServiceQuirk(QStringLiteral("Lullmeter"), sim::ServiceQuirk::NeverStarts);
    machine.setServiceQuirk(QStringLiteral("Lullmeter"), sim::ServiceQuirk::NeverStops);
    machine.setServiceQuirk(QStringLiteral("Lullmeter"), sim::ServiceQuirk::UninstallFails);
    scm.start(QString(), QStringLiteral("Lullmeter"));
    // With NeverStarts the start request stops at start pending instead of running.
    EXPECT_EQ(status(), platform::ServiceStartPending);
    // The lower-case name still reaches the service, since the status read with the capitalised
    // name moves to stop pending.
    scm.stop(QString(), QStringLiteral("lullmeter"));
    EXPECT_EQ(status(), platform::ServiceStopPending);
    // UninstallFails makes uninstall return false and leaves the pending state in place.
    EXPECT_FALSE(p().service->uninstall());
    EXPECT_EQ(status(), platform::ServiceStopPending);

    // Absent removes the service again, and InstallFails then makes install return false, so the
    // service stays unreachable.
    machine.setService(QStringLiteral("Lullmeter"), sim::ServiceSetup::Absent);
    machine.setServiceQuirk(QStringLiteral("Lullmeter"), sim::ServiceQuirk::InstallFails);
    EXPECT_FALSE(p().service->install());
    EXPECT_EQ(status(), platform::ServiceUnreachable);
}

TEST_F(SimServiceTest, RequestsReachTheProgramOnlyOnceItHasConnected) {
    Listener listener;
    machine.setService(QStringLiteral("Lullmeter"), sim::ServiceSetup::Running);
    p().service->setListener(&listener);
    // The request is refused before startService because the program has not connected, and the
    // listener records nothing.
    EXPECT_FALSE(machine.serviceRequest(sim::ServiceRequest::Pause));
    p().service->startService();
    EXPECT_TRUE(machine.serviceRequest(sim::ServiceRequest::Pause));
    EXPECT_EQ(status(), platform::ServicePaused);
    // The continue request is still delivered and returns true, but the listener refuses it, so
    // the status stays paused.
    listener.answer = false;
    EXPECT_TRUE(machine.serviceRequest(sim::ServiceRequest::Continue));
    EXPECT_EQ(status(), platform::ServicePaused);
    // Stop has no success flag, so it ends in stopped whatever answer holds.
    EXPECT_TRUE(machine.serviceRequest(sim::ServiceRequest::Stop));
    EXPECT_EQ(status(), platform::ServiceStopped);
    // No start entry appears: connecting through startService did not call serviceStart on the
    // listener.
    EXPECT_EQ(listener.seen,
              (QStringList{QStringLiteral("pause"), QStringLiteral("continue"), QStringLiteral("stop")}));
}

TEST_F(SimServiceTest, SettingsAndEventLogLines) {
    platform::ServiceControl& svc = *p().service;
    // Nothing is stored under the key yet, so getSetting returns the passed default, 2000.
    EXPECT_EQ(svc.getSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("2000")),
              QStringLiteral("2000"));
    // Once the machine holds a value, getSetting returns it instead of the default.
    machine.setServiceSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("1000"));
    EXPECT_EQ(svc.getSetting(QStringLiteral("Parameters"), QStringLiteral("TimerInterval"), QStringLiteral("2000")),
              QStringLiteral("1000"));
    // saveSetting writes through to the machine's store; a name that was never set reads back as
    // nullopt.
    svc.saveSetting(QStringLiteral("Parameters"), QStringLiteral("Other"), QStringLiteral("x"));
    EXPECT_EQ(machine.serviceSetting(QStringLiteral("Parameters"), QStringLiteral("Other")), QStringLiteral("x"));
    EXPECT_EQ(machine.serviceSetting(QStringLiteral("Parameters"), QStringLiteral("None")), std::nullopt);

    // Both writers end up in the trace as log, the two numbers, then the quoted text; a quote
    // inside the text is doubled, so say "hi" becomes say ""hi"".
    svc.logEvent(0, 105, QStringLiteral("Lullmeter Service Started"));
    p().eventLog->write(1, 7, QStringLiteral("say \"hi\""));
    EXPECT_EQ(trace(), (QStringList{QStringLiteral("log 0 105 \"Lullmeter Service Started\""),
                                    QStringLiteral("log 1 7 \"say \"\"hi\"\"\"")}));
}

}  // namespace
