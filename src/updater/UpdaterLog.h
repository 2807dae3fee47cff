#pragma once
// The update programs' logging category, "lullmeter.updater": a failed update says why in a
// warning beside its failure entry ("reason: ..."), which Qt prints to standard error.

#include <QLoggingCategory>

namespace updater {

Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

}  // namespace updater
