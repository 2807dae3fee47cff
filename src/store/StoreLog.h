#pragma once
// The settings store's logging category, "lullmeter.store": why the settings database did not open or a table was not
// read or saved, with the driver's message; never a password or a stored value. Debug messages are off unless
// QT_LOGGING_RULES switches them on (see the README).

#include <QLoggingCategory>

namespace store {

Q_DECLARE_LOGGING_CATEGORY(lcStore)

}  // namespace store
