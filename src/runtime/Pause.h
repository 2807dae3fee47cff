#pragma once

namespace rt {

// Waits 5 seconds while processing window messages, measured on the monotonic clock.
void PAUSE();

}  // namespace rt
