#include "core/WakeDevices.h"

#include "platform/CommandLine.h"

namespace core {

bool takeWakeDeviceChunk(QString& CommandOutputs) {
    CommandOutputs.remove(QChar(13));
    CommandOutputs.remove(QChar(10));
    return !CommandOutputs.isEmpty() && CommandOutputs.left(4) != QStringLiteral("NONE");
}

QString disableWakeCommand(const QString& device) {
    // The device name is outside text: quoted as one argument, so that no quote or backslash in it
    // can add arguments to the command.
    return QStringLiteral("powercfg.exe /devicedisablewake ") + platform::quoteArgument(device);
}

}  // namespace core
