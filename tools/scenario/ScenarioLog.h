#pragma once
// The scenario runner's logging category, "lullmeter.scenario": each statement as it runs, at its virtual time, and a
// program folder that cannot be laid out. Debug messages are off unless QT_LOGGING_RULES switches them on (see the
// README).

#include <QLoggingCategory>

namespace scenario {

Q_DECLARE_LOGGING_CATEGORY(lcScenario)

}  // namespace scenario
