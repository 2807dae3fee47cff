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
    bool userInput = false;  // what the user does in the program's windows and menus
    std::function<void(Executor&)> run;
};

using Run = std::function<void(Executor&)>;

// A world statement or an action; an expectation.
inline Statement actionStatement(Run run, bool usesBlock = false) {
    Statement statement;
    statement.run = std::move(run);
    statement.usesBlock = usesBlock;
    return statement;
}

// A click, a key or typing in a window, a tray press or a menu choice: scheduled with `at`, it
// reaches the program at an event pump, as real input does, never inside a Sleep.
inline Statement inputStatement(Run run) {
    Statement statement = actionStatement(std::move(run));
    statement.userInput = true;
    return statement;
}

inline Statement expectationStatement(Run run) {
    Statement statement = actionStatement(std::move(run));
    statement.expectation = true;
    return statement;
}

}  // namespace scenario
