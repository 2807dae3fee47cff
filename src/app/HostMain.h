#pragma once
// What every executable does: a Qt application in real time on the host backend, then the program.

#include <functional>

namespace app {

// Installs the real-time runtime and the host backend, calls start, then runs the event loop.
int runOnHost(int argc, char** argv, const std::function<void()>& start);

}  // namespace app
