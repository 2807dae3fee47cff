#pragma once
// The main program's process-wide objects: the settings, the shared state, and the main window,
// created when the program starts. The platform and the runtime must be installed first.

namespace core {

class Lullmeter;

// Creates the main window and runs its load handler (the whole start-up).
void startMainProgram();
// Tears the program's objects down (used between programs of one test process).
void stopMainProgram();

Lullmeter& mainWindow();
bool mainWindowExists();

}  // namespace core
