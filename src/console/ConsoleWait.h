#pragma once
// The console's own wait for a program it starts (the clean-up settings, the scanner tests).

#include <QString>

namespace console {

// Starts the command line in a normal window that takes the focus and handles the program's events
// until the process has ended, waiting for each event without using the processor. A command line
// that cannot be started ends the wait at once. No watchdog ends it, and the exit code is not read.
void WaitFor(const QString& lsFilePath);

}  // namespace console
