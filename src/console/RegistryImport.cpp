#include "console/RegistryImport.h"

#include "common/LogEvent.h"
#include "platform/Platform.h"
#include "runtime/ErrorScope.h"

namespace console {

void importRegistryFile(const char* fileName) {
    const QString file = platform::get().files->programFolder() + QStringLiteral("\\bin\\") + QLatin1String(fileName);
    qint64 pid = 0;
    rt::ignoreErrors([&] {
        pid = platform::get().processes->start(QStringLiteral("regedit /s \"") + file + u'"', platform::StyleHidden);
    });
    if (pid != 0) return;
    rt::ignoreErrors([&] {
        common::LogEvent(
            platform::EventWarning, common::EventIdGeneral,
            QStringLiteral("Lullmeter, Registry import could not be started - ") + QLatin1String(fileName));
    });
}

}  // namespace console
