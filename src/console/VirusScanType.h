#pragma once
// The weekly anti-virus scan plan window. Its design and behaviour are not built yet: the window
// is empty and never shown.

#include "runtime/Form.h"

namespace console {

class VirusScanType : public rt::Form {
    Q_OBJECT
public:
    VirusScanType();

    void Form_Load() {}
    void Form_Unload() {}
};

}  // namespace console
