#pragma once
// "An error in this step is ignored and the next step runs": each such step is wrapped in
// ignoreErrors. Only the program's own run-time errors are caught; the end of the program
// (rt::ProgramEnded) always passes through.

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
