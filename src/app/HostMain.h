#pragma once
// What every executable does: a Qt application in real time on the host backend, then the program.

#include <functional>

namespace app {

// When the program first shows a window with text: the update programs at once, the main program
// only when it has something to tell, and most runs never.
enum class FirstWindow { AtOnce, Later };

// How many instances of the program may serve one login session at a time.
enum class Instances { Any, OnePerSession };

// What a run needs of a display: one, a virtual display will do; one with someone at it, who must
// answer its window; or none, when it can say everything on standard error and waits for nobody.
enum class Display { Needed, Attended, Optional };

// Installs the real-time runtime and the host backend, calls start, then runs the event loop.
// Without the display it needs, it says so in one line and ends with status 1.
int runOnHost(int argc, char** argv, FirstWindow firstWindow, const std::function<void()>& start,
              Instances instances = Instances::Any, Display display = Display::Needed);

}  // namespace app
