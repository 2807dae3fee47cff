#pragma once
namespace platform {

// SystemParametersInfo with action 17 (screen saver active) and 97 (screen saver running, which
// blocks Ctrl+Alt+Del). Returns whether the call succeeded.
class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    virtual bool setActive(bool active) = 0;
    virtual bool setRunning(bool running) = 0;
};

}  // namespace platform
