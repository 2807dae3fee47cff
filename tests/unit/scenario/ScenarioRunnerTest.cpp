/*
 * Checks how ScenarioRunner::runAll turns a child run into a result line and a pass/fail count.
 * Each case writes a small shell script that stands in for the child: it echoes a result line,
 * prints text to standard error and exits with a given status. The test then expects exactly two
 * output lines, the verdict and the summary, and an exit status of 0 only when the verdict starts
 * with "ok ".
 */
#include "scenario/ScenarioRunner.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace scenario;

namespace {

// A stand-in for the runner's child (`child --one night.scn`): prints a result line, writes its
// standard error and ends with a status.
struct ChildCase {
    const char* name;
    const char* result;
    // Passed to printf inside the script, so a "\\n" in the C string reaches the shell as `\n` and
    // becomes a newline on the child's standard error.
    const char* errors;
    int status;
    const char* expected;  // the runner's result line
};

// Lets GoogleTest label each case by its name instead of dumping the struct's bytes.
void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

class ScenarioRunnerTest : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ScenarioRunnerTest, ChildsEndDecidesTheResult) {
    const ChildCase& c = GetParam();
    QTemporaryDir dir;
    const QString child = dir.filePath(QStringLiteral("child"));
    QFile script(child);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script needs /bin/sh. The result text sits inside single quotes, so it reaches standard
    // output verbatim.
    script.write(QStringLiteral("#!/bin/sh\necho '%1'\nprintf '%2' >&2\nexit %3\n")
                     .arg(QLatin1String(c.result), QLatin1String(c.errors))
                     .arg(c.status)
                     .toUtf8());
    script.close();
    // Without the owner execute bit the runner could not start the script as a program.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    QString output;
    QTextStream out(&output);
    const int status = ScenarioRunner::runAll(child, {dir.filePath(QStringLiteral("night.scn"))}, false, out);
    const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << output.toStdString();
    EXPECT_TRUE(QRegularExpression(QLatin1String(c.expected)).match(lines[0]).hasMatch()) << output.toStdString();
    // The runner's exit status and summary must agree with the verdict line: 0 and "1 passed" for
    // ok, 1 and "1 failed" otherwise.
    const bool passed = lines[0].startsWith(QLatin1String("ok "));
    EXPECT_EQ(status, passed ? 0 : 1);
    EXPECT_EQ(lines[1], passed ? QStringLiteral("1 passed, 0 failed") : QStringLiteral("0 passed, 1 failed"));
}

INSTANTIATE_TEST_SUITE_P(
    Children, ScenarioRunnerTest,
    ::testing::Values(
        ChildCase{"Clean", "ok night", "", 0, "^ok night$"},
        ChildCase{"OwnFailure", "FAIL night: line 4: expected x; seen y", "", 1,
                  "^FAIL night: line 4: expected x; seen y$"},
        ChildCase{"LeakReport", "ok night",
                  "==42==ERROR: LeakSanitizer: detected memory leaks\\n\\nSUMMARY: AddressSanitizer: 16 byte(s) "
                  "leaked in 1 allocation(s).\\n",
                  3, "^FAIL night: line 0: a clean end; seen SUMMARY: AddressSanitizer: 16 byte"},
        ChildCase{"UndefinedBehaviourGoesOn", "ok night",
                  "src/core/Schedule.cpp:12:5: runtime error: signed integer overflow\\n", 0,
                  "^FAIL night: line 0: a clean end; seen src/core/Schedule.cpp:12:5: runtime error"},
        ChildCase{"StatusWithoutReport", "ok night", "", 3, "^FAIL night: line 0: a clean end; seen status 3$"},
        ChildCase{"OrdinaryWarningsOnStandardError", "ok night", "QStandardPaths: XDG_RUNTIME_DIR not set\\n", 0,
                  "^ok night$"}));

}  // namespace
