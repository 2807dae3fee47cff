#pragma once
// The system's seven-letter launch word: the argument that tells a program of the system that it
// was started by the system itself and not by hand.

namespace platform {

inline constexpr char16_t kLaunchWord[] = u"tyvorne";

}  // namespace platform
