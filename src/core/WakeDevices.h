#pragma once
// The wake-armed devices as "powercfg.exe /devicequery wake_armed" reports them, chunk by chunk
// through the console runner, and the command that disarms one of them.

#include <QString>

namespace core {

// A chunk of the query's output with its line breaks removed (several lines run together); true
// when it names a device (not empty, not beginning with "NONE").
bool takeWakeDeviceChunk(QString& CommandOutputs);
// The command line that disarms the device a chunk named.
QString disableWakeCommand(const QString& device);

}  // namespace core
