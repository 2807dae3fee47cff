#pragma once
// %APP% (the program folder, C:\Program Files\Lullmeter) and %WORD% (the system's launch word),
// which a scenario may write in any of its texts.

#include <QString>

namespace scenario {

QString expandPlaceholders(const QString& written);

}  // namespace scenario
