#pragma once
// The platform layer: one small interface per facility. The program's code reaches the machine only
// through these; a backend (sim or linux) installs one Platform at start.

#include "platform/Desktop.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Power.h"
#include "platform/Processes.h"
#include "platform/ProcessorCounter.h"
#include "platform/ScreenSaver.h"
#include "platform/ServiceControl.h"
#include "platform/SettingsService.h"
#include "platform/System.h"
#include "platform/Tray.h"
#include "platform/UpdateAgent.h"

namespace platform {

struct Platform {
    Power* power = nullptr;
    EventLog* eventLog = nullptr;
    ServiceControl* service = nullptr;
    ServiceManager* serviceManager = nullptr;
    Processes* processes = nullptr;
    Files* files = nullptr;
    Desktop* desktop = nullptr;
    Input* input = nullptr;
    ProcessorCounter* cpu = nullptr;
    ScreenSaver* screenSaver = nullptr;
    Tray* tray = nullptr;
    UpdateAgent* updates = nullptr;
    System* system = nullptr;
    // nullptr: the settings database is the program folder's own.
    SettingsService* settings = nullptr;
};

Platform& get();
void install(Platform* platform);

}  // namespace platform
