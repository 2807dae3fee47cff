/*
 * Tables of cases check the command-line helpers. parseCommandLine splits a line into program and
 * argument text, and commandLineReadings lists each way an unquoted program with blanks can be
 * read. splitArguments breaks argument text into arguments, and programFileName and sameProgram
 * compare programs. Each case runs under SCOPED_TRACE, so a failure names its input.
 */
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace Qt::StringLiterals;

namespace {

struct ParseCase {
    QString line;
    QString program;
    QString arguments;
};

TEST(CommandLineTest, ParsesProgramAndKeepsArgumentTextUnchanged) {
    // Argument text is kept as written, trailing blanks included. A closing quote may be followed
    // directly by arguments. An unterminated quote makes the rest of the line the program. An
    // empty or all-blank line gives neither part.
    const std::vector<ParseCase> cases = {
        {uR"("C:\Program Files\Lullmeter\sollary.exe" -abcdefg)"_s, uR"(C:\Program Files\Lullmeter\sollary.exe)"_s,
         u"-abcdefg"_s},
        {u"lullmeter -install "_s, u"lullmeter"_s, u"-install "_s},
        {uR"(C:\WINDOWS\system32\powercfg.exe /HIBERNATE OFF)"_s, uR"(C:\WINDOWS\system32\powercfg.exe)"_s,
         u"/HIBERNATE OFF"_s},
        {u"prog\t \t-A b\t"_s, u"prog"_s, u"-A b\t"_s},
        {uR"(prog  "a  b"  Mixed Case  )"_s, u"prog"_s, uR"("a  b"  Mixed Case  )"_s},
        {uR"("C:\a b\x.exe")"_s, uR"(C:\a b\x.exe)"_s, QString()},
        {uR"("C:\a b\x.exe"-x)"_s, uR"(C:\a b\x.exe)"_s, u"-x"_s},
        {uR"("C:\unterminated path -x)"_s, uR"(C:\unterminated path -x)"_s, QString()},
        {u"  prog x"_s, u"prog"_s, u"x"_s},
        {u"prog"_s, u"prog"_s, QString()},
        {QString(), QString(), QString()},
        {u" \t "_s, QString(), QString()},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const platform::CommandLine parsed = platform::parseCommandLine(c.line);
        EXPECT_EQ(parsed.program, c.program);
        EXPECT_EQ(parsed.arguments, c.arguments);
    }
}

// An unquoted program with blanks is read as the system reads it: up to each blank in turn, then
// the whole line; a quoted one has one reading.
TEST(CommandLineTest, ReadingsOfAnUnquotedProgramWithBlanks) {
    // Each reading is joined as program|arguments, so a whole list compares in one expectation.
    auto readings = [](const QString& line) {
        QStringList out;
        for (const platform::CommandLine& reading : platform::commandLineReadings(line))
            out << reading.program + u'|' + reading.arguments;
        return out;
    };
    EXPECT_EQ(readings(uR"(C:\Program Files\Lullmeter\sollary.exe -abcdefg)"_s),
              (QStringList{uR"(C:\Program|Files\Lullmeter\sollary.exe -abcdefg)"_s,
                           uR"(C:\Program Files\Lullmeter\sollary.exe|-abcdefg)"_s,
                           uR"(C:\Program Files\Lullmeter\sollary.exe -abcdefg|)"_s}));
    // Leading blanks are dropped and a run of blanks is one split point. The whole-line reading
    // also loses its trailing blank, so this line gives two readings, not three.
    EXPECT_EQ(readings(u"  a  b "_s), (QStringList{u"a|b "_s, u"a  b|"_s}));
    // A quoted program ends at its closing quote, so there is only one reading.
    EXPECT_EQ(readings(uR"("C:\a b\x.exe" -x y)"_s), QStringList{uR"(C:\a b\x.exe|-x y)"_s});
    EXPECT_EQ(readings(u"prog"_s), QStringList{u"prog|"_s});
}

struct SplitCase {
    QString arguments;
    QStringList expected;
};

TEST(CommandLineTest, SplitsArgumentsByWindowsRules) {
    // Backslashes are literal unless they run into a quote. 2n of them before a quote give n
    // backslashes, and the quote opens or closes quoting. 2n+1 give n and a literal quote: a\\\"b
    // gives a\"b. A bare "" is an empty argument.
    const std::vector<SplitCase> cases = {
        {QString(), {}},
        {u"  \t "_s, {}},
        {u"a b\t\tc "_s, {u"a"_s, u"b"_s, u"c"_s}},
        {uR"("a b" c)"_s, {u"a b"_s, u"c"_s}},
        {uR"(x"a b"y)"_s, {u"xa by"_s}},
        {uR"(a "" b)"_s, {u"a"_s, QString(), u"b"_s}},
        {uR"(\\server\share a\\b)"_s, {uR"(\\server\share)"_s, uR"(a\\b)"_s}},
        {uR"(a\"b)"_s, {uR"(a"b)"_s}},
        {uR"(a\\"b c")"_s, {uR"(a\b c)"_s}},
        {uR"(a\\\"b c)"_s, {uR"(a\"b)"_s, u"c"_s}},
        {uR"("a b\" c")"_s, {uR"(a b" c)"_s}},
        {uR"("C:\dir\\" next)"_s, {uR"(C:\dir\)"_s, u"next"_s}},
        // "" inside quotes gives a literal quote and ends the quoting, so the next quote opens again.
        {uR"("a""b" c)"_s, {uR"(a"b c)"_s}},
        {uR"("a""b c")"_s, {uR"(a"b)"_s, u"c"_s}},
        {uR"("""a""")"_s, {uR"("a")"_s}},
        {uR"("unterminated arg)"_s, {u"unterminated arg"_s}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        EXPECT_EQ(platform::splitArguments(c.arguments), c.expected);
    }
}

TEST(CommandLineTest, ProgramFileName) {
    EXPECT_EQ(platform::programFileName(uR"(C:\a b\x.exe)"_s), u"x.exe"_s);
    EXPECT_EQ(platform::programFileName(u"C:/a/y"_s), u"y"_s);
    EXPECT_EQ(platform::programFileName(u"C:z.exe"_s), u"z.exe"_s);
    EXPECT_EQ(platform::programFileName(u"sollary"_s), u"sollary"_s);
    EXPECT_EQ(platform::programFileName(uR"(C:\dir\)"_s), QString());
}

struct SameCase {
    QString a;
    QString b;
    bool same;
};

TEST(CommandLineTest, SameProgram) {
    // Names match without regard to case or one .exe ending, and a bare name matches a full path.
    // Full paths in different folders differ, and two empty names are not the same program.
    const std::vector<SameCase> cases = {
        {u"powercfg.exe"_s, u"POWERCFG"_s, true},
        {u"powercfg.exe"_s, uR"(C:\WINDOWS\system32\powercfg.exe)"_s, true},
        {uR"(C:\WINDOWS\system32\powercfg.exe)"_s, u"PowerCfg"_s, true},
        {uR"(C:\WINDOWS\system32\POWERCFG)"_s, uR"(c:\windows\SYSTEM32\powercfg.EXE)"_s, true},
        {u"C:/a/x.exe"_s, uR"(C:\A\X)"_s, true},
        {uR"(C:\a\x.exe)"_s, uR"(D:\b\x.exe)"_s, false},
        {u"powercfg"_s, u"powercf"_s, false},
        {u"x.exe"_s, u"x.ex"_s, false},
        {u"sollary"_s, u"sollary.exe.exe"_s, false},
        {QString(), QString(), false},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.a.toStdString() + " vs " + c.b.toStdString());
        // Each pair is checked both ways round, so the comparison must not depend on argument
        // order.
        EXPECT_EQ(platform::sameProgram(c.a, c.b), c.same);
        EXPECT_EQ(platform::sameProgram(c.b, c.a), c.same);
    }
}

}  // namespace
