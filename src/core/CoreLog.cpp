/*
 * Defines the core's logging category, with info and above on by default.
 */
#include "core/CoreLog.h"

namespace core {

Q_LOGGING_CATEGORY(lcCore, "lullmeter.core", QtInfoMsg)

}  // namespace core
