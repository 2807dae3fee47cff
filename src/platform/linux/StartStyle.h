#pragma once
// How one of our own programs learns the window style it was started with: the starting program
// puts it into the new process's environment, and the new process takes it out again, so that
// programs it starts in turn do not inherit it.

#include <QByteArray>

namespace linuxbackend {

inline constexpr char kStartStyleVariable[] = "LULLMETER_WINDOW_STYLE";

// "LULLMETER_WINDOW_STYLE=0"
QByteArray startStyleEntry(int windowStyle);
// The style in the environment (StyleNormalFocus when there is none or it is no style), removed from it.
int takeStartStyleFromEnvironment();

}  // namespace linuxbackend
