#pragma once
// The administration console: the procedures of this library that the core calls.

#include "core/AdministrationConsole.h"

namespace console {

class Console : public core::AdministrationConsole {
public:
    // The login window is not built yet: nothing is loaded.
    void loadLogin() override {}
};

}  // namespace console
