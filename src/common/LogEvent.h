#pragma once
// The programs' entries in the Application event log, written through the service control.

#include "platform/EventLog.h"

#include <QString>

namespace common {

// The event ids of the programs' entries. Nearly every entry is EventIdGeneral; 109 stands both for
// the service pause and for a failed installation.
enum EventId {
    EventIdServiceStarted = 105,
    EventIdServicePaused = 109,
    EventIdInstallFailed = 109,
    EventIdGeneral = 110,
};

// Writes an entry to the Application event log through the service control. EventType is one of
// platform::EventType.
void LogEvent(int EventType, int EventId, const QString& Message);

}  // namespace common
