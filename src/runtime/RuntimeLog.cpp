/*
 * Defines lcRuntime, which logs info and above unless logging rules change it.
 */
#include "runtime/RuntimeLog.h"

namespace rt {

Q_LOGGING_CATEGORY(lcRuntime, "lullmeter.runtime", QtInfoMsg)

}  // namespace rt
