#pragma once
// The programs' entries in the Application event log, written through the service control.

#include <QString>

namespace common {

// Writes an entry to the Application event log through the service control.
void LogEvent(int EventType, int EventId, const QString& Message);

}  // namespace common
