#include "core/CoreForms.h"

#include "core/MainProgram.h"

namespace core {

// Defined with the main program, whose lifetime bounds the forms'.
CoreForms& coreForms();

CoreForms& forms() { return coreForms(); }

}  // namespace core
