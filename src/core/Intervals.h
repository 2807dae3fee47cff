#pragma once
// Intervals of the main window's timers that several of its parts arm.

namespace core {

constexpr int kScheduleCheck_ms = 1000;          // Timer1, the one-second schedule check
constexpr int kActivityPoll_ms = 500;            // Timer2
constexpr int kCountdownTick_ms = 1000;          // Timer3
constexpr int kShutdownWatch_ms = 10;            // Timer18, the shutdown-dialog watcher
constexpr int kShutdownMenuAction_ms = 10;       // Timer19 and Timer20, once, for the shutdown menu
constexpr int kAfterPowerOffRequest_ms = 30000;  // Timer1 behind a power-off request
constexpr int kAfterRestartRequest_ms = 20000;   // Timer1 behind a restart request
constexpr int kDelayTick_ms = 1000;              // Timer12, the thirty-minute delay
constexpr int kWatchdogTick_ms = 1000;           // Timer17, Timer21, Timer22: the step watchdogs count seconds

}  // namespace core
