/*
 * Defines lcStore, with info messages and above enabled by default.
 */
#include "store/StoreLog.h"

namespace store {

Q_LOGGING_CATEGORY(lcStore, "lullmeter.store", QtInfoMsg)

}  // namespace store
