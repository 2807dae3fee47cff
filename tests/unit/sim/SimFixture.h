#pragma once
// A fresh simulated machine on a fresh virtual runtime and a fresh drive C:.

#include "platform/sim/Machine.h"
#include "runtime/VirtualRuntime.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

class SimFixture : public ::testing::Test {
protected:
    SimFixture() : machine(runtime, drive.path()) {
        runtime.setPumpQtEvents(false);
        rt::setRuntime(&runtime);
    }

    platform::Platform& p() { return machine.platform(); }
    QStringList trace() const { return const_cast<sim::Machine&>(machine).trace().lines(); }

    QTemporaryDir drive;
    rt::VirtualRuntime runtime;
    sim::Machine machine;
};
