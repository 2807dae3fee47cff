#pragma once
#include <QString>

namespace platform {

// The type of an event-log entry.
enum EventType { EventSuccess = 0, EventError = 1, EventWarning = 2, EventInformation = 4 };

// The Application event log, source "Lullmeter".
class EventLog {
public:
    virtual ~EventLog() = default;
    virtual void write(int eventType, int eventId, const QString& message) = 0;
};

}  // namespace platform
