#pragma once
// "An error in this step is ignored and the next step runs": a step that can fail with rt::Error
// is wrapped in ignoreErrors. Only the program's own run-time errors are caught; the end of the
// program (rt::ProgramEnded) always passes through.
//
// Wrap only a call that can raise rt::Error. These are the sources:
// - a stored text read as a number that is none: a security code of the schedule (core::codeIsOne,
//   also inside core::securityCountsAsOne);
// - a processor-load value outside the range of the 16-bit percentage (the main window's
//   processor sample, and the maintenance window's processor meter, maintenance::Maint's tick);
// - a file that a procedure must read and cannot find (the logged-on user file of the energy-save
//   sequence, which catches it itself);
// - under the virtual runtime only, a message box with no answer: a fault of the test, which the
//   scenario runner reports as a failure of its own.
// Platform calls never throw: they report failure by their result, and a step that goes on after
// such a failure simply does not act on the result (the facility's logging category records it).

#include "runtime/Runtime.h"
#include "runtime/RuntimeLog.h"

namespace rt {

template <typename F>
void ignoreErrors(F&& step) {
    try {
        step();
    } catch (const Error& error) {
        qCDebug(lcRuntime, "error %d ignored: %s", error.number, qUtf8Printable(error.description));
    }
}

}  // namespace rt
