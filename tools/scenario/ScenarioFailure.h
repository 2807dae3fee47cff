#pragma once
// A scenario statement that did not hold. Deliberately not a std::exception nor an rt::Error: it may
// travel through the program's own code (a message box with no answer, an expectation scheduled
// with `at` that runs inside a handler), and no error handler of the program may catch it.

#include <QString>

namespace scenario {

struct ScenarioFailure {
    int line = 0;
    QString message;  // "what was expected; what was seen"
};

}  // namespace scenario
