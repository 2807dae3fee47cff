#pragma once
// The administration console: the procedures of this library that the core calls. It holds the
// console's windows for the run of the main program that it was handed to.

#include "core/AdministrationConsole.h"

#include <memory>

namespace console {

struct ConsoleForms;

class Console : public core::AdministrationConsole {
public:
    Console();
    ~Console() override;

    void loadLogin() override;

    ConsoleForms& forms() { return *m_forms; }

private:
    std::unique_ptr<ConsoleForms> m_forms;
};

}  // namespace console
