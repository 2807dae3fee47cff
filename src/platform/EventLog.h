#pragma once
#include <QString>

namespace platform {

// The Application event log, source "Lullmeter". Types: 0 success, 1 error, 2 warning, 4 information.
class EventLog {
public:
    virtual ~EventLog() = default;
    virtual void write(int eventType, int eventId, const QString& message) = 0;
};

}  // namespace platform
