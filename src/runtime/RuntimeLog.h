#pragma once
// The event runtime's logging category, "lullmeter.runtime": each error that a step of a procedure ignores, with its
// number and description, and an error that a timer handler leaves unhandled (always shown). Debug messages are off
// unless QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace rt {

Q_DECLARE_LOGGING_CATEGORY(lcRuntime)

}  // namespace rt
