#pragma once
// The maintenance runner: the procedures of this library that the core calls.

#include "core/MaintenanceRunner.h"

namespace maintenance {

class Runner : public core::MaintenanceRunner {
public:
    // The sequence's steps and the infection report are not built yet: they do nothing.
    void MAINT_RUN() override {}
    void MAINT_UPDATES() override {}
    void MAINT_AV() override {}
    void MAINT_WIN() override {}
    void loadVirusWarn() override {}
    void unloadVirusWarn() override {}

    void CheckMaintRecent() override;
};

}  // namespace maintenance
