/*
 * Each console test gets its own temporary drive holding a simulated machine, a virtual runtime
 * with a fixed wall clock, and the delivered database in the program's bin folder. The main
 * program is then started with a recording maintenance object and the real console. Every message
 * box raised during a test is answered Ok and its text is kept in m_messages, so a test can assert
 * that none appeared. TearDown undoes the steps of SetUp in reverse order.
 */
#pragma once
// The main program with the real administration console, started on a fresh simulated machine in
// virtual time with the delivered settings database, for tests that drive the console's windows.

#include "../core/MainWindowFixture.h"

#include "console/Console.h"
#include "console/ConsoleForms.h"
#include "store/DeliveredDatabase.h"
#include "store/PasswordForm.h"

#include <QDir>
#include <QFileInfo>

class ConsoleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ensureTestApplication();
        // The machine is built on this directory, so a failed temporary directory stops the test
        // before anything else is set up.
        ASSERT_TRUE(m_drive.isValid());
        // The runtime is installed and its clock fixed before the machine or any window exists, so
        // everything created afterwards reads the same virtual time.
        rt::setRuntime(&m_runtime);
        m_runtime.setWallClock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        m_runtime.setMessageBoxHandler([this](const rt::MessageBoxRequest& request) {
            m_messages << request.text;
            return rt::Answer::Ok;
        });
        m_machine = std::make_unique<sim::Machine>(m_runtime, m_drive.path());
        platform::install(&m_machine->platform());
        const QString database =
            m_machine->hostPath(sim::Machine::programFolderWindows() + QStringLiteral("\\bin\\data.mde"));
        // The folder for the database file is made first, since the database is created at that
        // exact path.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
        QString error;
        ASSERT_TRUE(store::createDeliveredDatabase(database, store::makePasswordHash(QStringLiteral("QUOBIX")), &error))
            << error.toStdString();
        // This program is declared before the main program starts, so a run of it from then on
        // finds a program that prints one line.
        sim::DeclaredProgram powercfg;
        powercfg.path = QStringLiteral("powercfg.exe");
        powercfg.output << QStringLiteral("NONE");
        m_machine->declareProgram(powercfg);
        // m_upperCalls is handed to the recording maintenance object.
        core::startMainProgram(std::make_unique<RecordingMaintenance>(m_upperCalls),
                               std::make_unique<console::Console>());
    }

    void TearDown() override {
        core::stopMainProgram();
        m_machine.reset();
        platform::install(nullptr);
        rt::setRuntime(nullptr);
    }

    console::Admin& admin() { return console::forms().Admin.get(); }

    QTemporaryDir m_drive;
    QStringList m_upperCalls;
    QStringList m_messages;
    rt::VirtualRuntime m_runtime;
    std::unique_ptr<sim::Machine> m_machine;
};
