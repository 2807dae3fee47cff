/*
 * Replaces %APP% with the simulated machine's program folder and %WORD% with the platform's launch
 * word. Text without '%' is returned as it is.
 */
#include "Placeholders.h"

#include "platform/LaunchWord.h"
#include "platform/sim/Machine.h"

namespace scenario {

QString expandPlaceholders(const QString& written) {
    if (!written.contains(u'%')) return written;
    QString expanded = written;
    expanded.replace(QStringLiteral("%APP%"), sim::Machine::programFolderWindows());
    expanded.replace(QStringLiteral("%WORD%"), QString::fromUtf16(platform::kLaunchWord));
    return expanded;
}

}  // namespace scenario
