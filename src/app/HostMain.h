#pragma once
// What every executable does: a Qt application in real time on the host backend, then the program.

#include <functional>

namespace app {

// When the program first shows a window with text: the update programs at once, the main program
// only when it has something to tell, and most runs never.
enum class FirstWindow { AtOnce, Later };

// How many instances of the program may serve one login session at a time.
enum class Instances { Any, OnePerSession };

// Installs the real-time runtime and the host backend, calls start, then runs the event loop.
int runOnHost(int argc, char** argv, FirstWindow firstWindow, const std::function<void()>& start,
              Instances instances = Instances::Any);

}  // namespace app
