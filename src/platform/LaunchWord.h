#pragma once
// The system's seven-letter launch word, one setting for the four programs: the main program
// starts each update program with the launch argument, and an update program refuses any other
// argument text (it was then not started by the system but by hand).

#include <QString>

namespace platform {

inline constexpr char16_t kLaunchWord[] = u"tyvorne";

// "-" and the launch word, as the whole argument text of an update program.
inline QString launchArgument() { return QStringLiteral("-") + QString::fromUtf16(kLaunchWord); }

}  // namespace platform
