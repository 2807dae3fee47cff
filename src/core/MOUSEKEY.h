#pragma once

namespace core {

// The activity poll: a space-bar press or any pointer movement restarts the countdown.
void CHECKACTIVITY();

}  // namespace core
