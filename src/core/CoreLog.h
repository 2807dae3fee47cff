#pragma once
// The main program's logging category, "lullmeter.core": files of the main program that cannot be read. Debug messages
// are off unless QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace core {

Q_DECLARE_LOGGING_CATEGORY(lcCore)

}  // namespace core
