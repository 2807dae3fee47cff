#pragma once
// One parsed scenario statement: its line and what it does to a running scenario.

#include <QString>
#include <functional>

namespace scenario {

class Executor;

struct Statement {
    int line = 0;
    QString text;
    bool expectation = false;
    bool usesBlock = false;  // a `file` or `program` statement with its block lines
    std::function<void(Executor&)> run;
};

}  // namespace scenario
