/*
 * Forwards each event-log entry unchanged to the installed platform's service control.
 */
#include "common/LogEvent.h"

#include "platform/Platform.h"

namespace common {

void LogEvent(int EventType, int EventId, const QString& Message) {
    platform::get().service->logEvent(EventType, EventId, Message);
}

}  // namespace common
