#pragma once
// Runs scenario files: each in a child process of its own (`--one FILE`), so that no state of one
// program run reaches the next, and prints one result line per scenario and the totals.

#include "Executor.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace scenario {

class ScenarioRunner {
public:
    // NAME is the file's base name without .scn.
    static QString scenarioName(const QString& file);
    // The summary of a sanitizer report in a child's standard error; empty when it holds none.
    static QString sanitizerReport(const QString& errors);
    static QString resultLine(const QString& name, const Outcome& outcome);

    // In this process: prints the result line (and with trace, the trace); returns 0 when it passed.
    static int runOne(const QString& file, bool trace, const QString& programFolderTemplate, QTextStream& out);

    // Each file in a child process `program --one FILE [--trace]`; the last line is the totals. A
    // child that ends with a status other than 0 or writes a sanitizer report fails its scenario.
    static int runAll(const QString& program, const QStringList& files, bool trace, QTextStream& out);
};

}  // namespace scenario
