#pragma once
// The weekly Defender scan plan window. Its design and behaviour are not built yet: the window
// is empty and never shown.

#include "runtime/Form.h"

namespace console {

class DefScanType : public rt::Form {
    Q_OBJECT
public:
    DefScanType();

    void Form_Load() {}
    void Form_Unload() {}
};

}  // namespace console
