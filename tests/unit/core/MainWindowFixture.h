#pragma once
// The main program started on a fresh simulated machine in virtual time, for tests that call the
// main window's procedures directly.

#include "core/AdministrationConsole.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/MaintenanceRunner.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "platform/sim/Machine.h"
#include "runtime/VirtualRuntime.h"
#include "unit/runtime/TestApplication.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// The libraries above the core as stand-ins that record each call by its procedure's name.
class RecordingMaintenance : public core::MaintenanceRunner {
public:
    explicit RecordingMaintenance(QStringList& calls) : m_calls(calls) {}
    void MAINT_RUN() override { m_calls << QStringLiteral("MAINT_RUN"); }
    void MAINT_UPDATES() override { m_calls << QStringLiteral("MAINT_UPDATES"); }
    void MAINT_AV() override { m_calls << QStringLiteral("MAINT_AV"); }
    void MAINT_WIN() override { m_calls << QStringLiteral("MAINT_WIN"); }
    void loadVirusWarn() override { m_calls << QStringLiteral("loadVirusWarn"); }
    void unloadVirusWarn() override { m_calls << QStringLiteral("unloadVirusWarn"); }
    void CheckMaintRecent() override { m_calls << QStringLiteral("CheckMaintRecent"); }

private:
    QStringList& m_calls;
};

class RecordingConsole : public core::AdministrationConsole {
public:
    explicit RecordingConsole(QStringList& calls) : m_calls(calls) {}
    void loadLogin() override { m_calls << QStringLiteral("loadLogin"); }

private:
    QStringList& m_calls;
};

// The virtual runtime with a hook that runs at each of the program's event pumps, where something
// outside the program may happen while a long piece of work lets events run.
class PumpHookRuntime : public rt::VirtualRuntime {
public:
    std::function<void()> onDoEvents;
    void doEvents() override {
        if (onDoEvents) onDoEvents();
        VirtualRuntime::doEvents();
    }
};

// powercfg as the program queries it at its start: no device that wakes the machine.
inline void declareQuietPowercfg(sim::Machine& machine) {
    sim::DeclaredProgram powercfg;
    powercfg.path = QStringLiteral("powercfg.exe");
    powercfg.output << QStringLiteral("NONE");
    machine.declareProgram(powercfg);
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ensureTestApplication();
        ASSERT_TRUE(m_drive.isValid());
        rt::setRuntime(&m_runtime);
        m_runtime.setWallClock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        m_machine = std::make_unique<sim::Machine>(m_runtime, m_drive.path());
        platform::install(&m_machine->platform());
        declareQuietPowercfg(*m_machine);
        core::startMainProgram(makeMaintenance(), std::make_unique<RecordingConsole>(m_upperCalls));
        // The procedures are called directly: the scheduler's own timers stay out of the way.
        for (rt::Timer* timer : {&main().Timer, &main().Timer1, &main().Timer16}) timer->setInterval(0);
        m_machine->trace().clear();
        m_upperCalls.clear();
    }

    void TearDown() override {
        core::stopMainProgram();
        m_machine.reset();
        platform::install(nullptr);
        rt::setRuntime(nullptr);
    }

    // The maintenance library the program starts with: a stand-in that records the calls, unless a
    // test of that library gives the real one.
    virtual std::unique_ptr<core::MaintenanceRunner> makeMaintenance() {
        return std::make_unique<RecordingMaintenance>(m_upperCalls);
    }

    core::Lullmeter& main() { return core::mainWindow(); }
    core::SharedState& state() { return core::state(); }
    QStringList trace() const { return m_machine->trace().lines(); }

    void declare(const QString& path, qint64 runs_ms, bool fails = false) {
        sim::DeclaredProgram program;
        program.path = path;
        program.runs_ms = runs_ms;
        program.fails = fails;
        m_machine->declareProgram(program);
    }

    QTemporaryDir m_drive;
    QStringList m_upperCalls;  // the calls into the libraries above the core
    PumpHookRuntime m_runtime;
    std::unique_ptr<sim::Machine> m_machine;
};
