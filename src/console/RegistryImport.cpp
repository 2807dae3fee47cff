#include "console/RegistryImport.h"

#include "platform/Platform.h"

namespace console {

void importRegistryFile(const char* fileName) {
    const QString file = platform::get().files->programFolder() + QStringLiteral("\\bin\\") + QLatin1String(fileName);
    // A regedit that cannot be started ends the import at once, without a word, as every failing
    // step of the options page does.
    platform::get().processes->start(QStringLiteral("regedit /s \"") + file + u'"', platform::StyleHidden);
}

}  // namespace console
