#pragma once
// Qt's X11 platform ends the process with exit(1) when its connection to the display breaks. A
// display that goes (a log-out, an X server that ends) ends the session the program served: no
// failure of the program, whose user unit must not be left "failed" after every log-out.

namespace linuxbackend {

// While it lives, a process that exits because the display closed its connection ends with status
// 0 instead, at once. A connection broken otherwise (a request the server refused, memory) and every
// other exit keep their status. Make it once the application exists; elsewhere than on Qt's X11
// platform it does nothing.
class NormalEndAtDisplayLoss {
public:
    NormalEndAtDisplayLoss();
    ~NormalEndAtDisplayLoss();
    NormalEndAtDisplayLoss(const NormalEndAtDisplayLoss&) = delete;
    NormalEndAtDisplayLoss& operator=(const NormalEndAtDisplayLoss&) = delete;
};

}  // namespace linuxbackend
