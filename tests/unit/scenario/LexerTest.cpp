/*
 * Table-driven checks of the scenario language's building blocks: duration parsing, the `*`
 * wildcard matcher, caption ampersand handling, the lexer's tokens and line/block splitting, the
 * parser's per-line error messages and the trace-line searches. Each parameterised suite feeds a
 * table of input/expectation pairs through one free function or static method and compares the
 * result, so a new rule is covered by adding a row. The parse table is also a catalogue of the
 * exact error wording: each error case checks only that the message contains the given fragment,
 * so changing a message in the parser means changing the matching row here.
 */
#include "scenario/Duration.h"
#include "scenario/Lexer.h"
#include "scenario/Parser.h"
#include "scenario/Pattern.h"
#include "scenario/TraceSearch.h"

#include <gtest/gtest.h>

using namespace scenario;

namespace {

struct DurationCase {
    const char* text;
    // A negative value marks text that parseDuration_ms must reject; real durations are never
    // negative, so -1 can serve as the sentinel.
    qint64 ms;  // -1: not a duration
};

class DurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationTest, Parses) {
    // The parser returns an empty optional for rejected text, so value_or(-1) only matters when a
    // valid duration was expected and none came back.
    const std::optional<qint64> d = parseDuration_ms(QLatin1String(GetParam().text));
    if (GetParam().ms < 0)
        EXPECT_FALSE(d) << GetParam().text;
    else
        EXPECT_EQ(d.value_or(-1), GetParam().ms) << GetParam().text;
}

// Units combine by addition, largest first: "1h30m" is 3600000 + 1800000 = 5400000 and "9m59s" is
// 540000 + 59000 = 599000. A bare number, a bare unit, an unknown unit, a sign or a fraction is
// rejected. The limit is 878400h, that is 878400 × 3600000 = 3162240000000 ms (36600 days of 24
// hours). Adding 1ms, a value whose conversion to ms would overflow qint64, two parts that each
// sit at the limit but together pass it, and a digit string too long for any integer are all
// rejected.
INSTANTIATE_TEST_SUITE_P(Table, DurationTest,
                         ::testing::Values(DurationCase{"500ms", 500}, DurationCase{"3s", 3000},
                                           DurationCase{"10m", 600000}, DurationCase{"8h", 28800000},
                                           DurationCase{"1h30m", 5400000}, DurationCase{"9m59s", 599000},
                                           DurationCase{"1m500ms", 60500}, DurationCase{"0s", 0}, DurationCase{"", -1},
                                           DurationCase{"10", -1}, DurationCase{"m", -1}, DurationCase{"5x", -1},
                                           DurationCase{"+5m", -1}, DurationCase{"1.5s", -1},
                                           // Up to a hundred years; nothing longer, and nothing that overflows.
                                           DurationCase{"878400h", 3162240000000}, DurationCase{"878400h1ms", -1},
                                           DurationCase{"2562048000000000h", -1},
                                           DurationCase{"3162240000000ms3162240000000ms", -1},
                                           DurationCase{"99999999999999999999s", -1}));

struct PatternCase {
    const char* pattern;
    const char* text;
    bool matches;
};

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

// The arguments go as (pattern, text). The pattern must cover the whole text.
TEST_P(PatternTest, Matches) {
    EXPECT_EQ(matchesPattern(QString::fromUtf8(GetParam().pattern), QString::fromUtf8(GetParam().text)),
              GetParam().matches)
        << GetParam().pattern << " ~ " << GetParam().text;
}

// Only `*` is a wildcard and it may match nothing ("*" matches "", "a*" matches "a"). Matching is
// case-sensitive. `?`, brackets and backslashes are literal characters. "a*b*b" against "abcbxb"
// needs the matcher to try a later `b` after an earlier one fails, so a greedy single pass would
// break it.
INSTANTIATE_TEST_SUITE_P(Table, PatternTest,
                         ::testing::Values(PatternCase{"abc", "abc", true}, PatternCase{"abc", "Abc", false},
                                           PatternCase{"abc", "abcd", false}, PatternCase{"*", "", true},
                                           PatternCase{"a*", "a", true}, PatternCase{"*c", "abc", true},
                                           PatternCase{"a*c*e", "abcde", true}, PatternCase{"a*c*e", "abcdef", false},
                                           PatternCase{"19:10:0*", "19:10:05", true},
                                           PatternCase{"a*b*b", "abcbxb", true}, PatternCase{"?", "x", false},
                                           PatternCase{"[a]", "[a]", true},
                                           PatternCase{"c:\\*.log", "c:\\sophos.log", true}));

// scenarioCaption only folds a doubled ampersand into one and keeps a lone one. shownCaption also
// drops a lone ampersand. In "a&&&b" the first pair gives "&" and the third `&` is dropped before
// "b", leaving "a&b".
TEST(CaptionTest, DoubledAmpersandIsOneOnBothSides) {
    EXPECT_EQ(scenarioCaption(QStringLiteral("Shutdown && Shortcuts")), QStringLiteral("Shutdown & Shortcuts"));
    EXPECT_EQ(scenarioCaption(QStringLiteral("Shutdown & Shortcuts")), QStringLiteral("Shutdown & Shortcuts"));
    EXPECT_EQ(shownCaption(QStringLiteral("Shutdown && Shortcuts")), QStringLiteral("Shutdown & Shortcuts"));
    EXPECT_EQ(shownCaption(QStringLiteral("&Configure")), QStringLiteral("Configure"));
    EXPECT_EQ(shownCaption(QStringLiteral("a&&&b")), QStringLiteral("a&b"));
}

TEST(LexerTest, TokenizesWordsAndStringsWithDoubledQuotes) {
    QString error;
    // The raw string holds six tokens. A doubled quote inside a quoted string stands for one
    // quote. A backslash inside a string stays literal rather than starting an escape.
    const auto tokens = Lexer::tokenize(QStringLiteral(R"(expect log 0 105 "say ""hi""" "c:\sophos.log")"), &error);
    ASSERT_TRUE(tokens);
    ASSERT_EQ(tokens->size(), 6);
    EXPECT_EQ((*tokens)[4].kind, Token::Kind::String);
    EXPECT_EQ((*tokens)[4].text, QStringLiteral("say \"hi\""));
    EXPECT_EQ((*tokens)[5].text, QStringLiteral("c:\\sophos.log"));
    // Numbers are not a separate token kind; "105" comes back as a Word and the parser decides
    // what it means.
    EXPECT_EQ((*tokens)[3].kind, Token::Kind::Word);
    EXPECT_EQ((*tokens)[3].text, QStringLiteral("105"));
    // A string whose closing quote is missing makes tokenize return an empty optional and fill the
    // error.
    EXPECT_FALSE(Lexer::tokenize(QStringLiteral("expect \"open"), &error));
    // The empty quoted string is a real String token whose text is an empty QString, not a missing
    // token.
    EXPECT_EQ(Lexer::tokenize(QStringLiteral("answer \"\""), &error)->at(1).text, QString());
}

TEST(LexerTest, SplitsCommentsBlocksAndNestedFileBlocks) {
    std::optional<ParseError> error;
    // Covers CRLF endings, a `#` comment, a blank line, leading indentation, a file block of `|`
    // lines, and a program block holding its own nested file block.
    const auto lines = Lexer::split(QStringLiteral("# comment\r\n"
                                                   "\n"
                                                   "  clock 2026-12-14 18:59:58\n"
                                                   "file \"c:\\a.txt\":\n"
                                                   "| one\n"
                                                   "|\n"
                                                   "program \"x.exe\":\n"
                                                   "  runs 1s\n"
                                                   "  file \"c:\\b\" after 2m:\n"
                                                   "  | inner\n"
                                                   "run 1s\n"),
                                    &error);
    ASSERT_FALSE(error);
    // Comment and blank lines produce no entries, and block lines are folded into their opener, so
    // only clock, file, program and run remain.
    ASSERT_EQ(lines.size(), 4u);
    // Line numbers count from 1 over the original text, including the dropped comment and blank
    // lines, so error messages point at the source line.
    EXPECT_EQ(lines[0].line, 3);
    EXPECT_EQ(lines[0].text, QStringLiteral("clock 2026-12-14 18:59:58"));
    EXPECT_TRUE(lines[1].opensBlock);
    // The trailing colon that opens the block is not kept as a token: "file" and the path string
    // are the only two.
    EXPECT_EQ(lines[1].tokens.size(), 2);
    const auto content = Lexer::fileContent(lines[1].block, &error);
    ASSERT_TRUE(content);
    // A lone "|" yields an empty content line, so empty lines inside a file survive.
    EXPECT_EQ(*content, QStringList({QStringLiteral("one"), QString()}));

    // The program block keeps all three indented lines raw, including the nested file opener and
    // its "| inner" line.
    ASSERT_EQ(lines[2].block.size(), 3u);
    const auto inner = Lexer::split(Lexer::unindent(lines[2].block), &error);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[1].line, 9);
    EXPECT_EQ(inner[1].block.size(), 1u);
    // After the program block ends, numbering continues from the source: the run line is 11.
    EXPECT_EQ(lines[3].line, 11);
}

struct ParseCase {
    const char* text;
    // The text is a fragment that must appear in the parser's message, not the whole message.
    const char* error;  // nullptr: parses
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// On the success path the streamed message is only built if the expectation fails, which is
// exactly when script.error holds a value.
TEST_P(ParseTest, ChecksEveryLineBeforeRunning) {
    const Script script = Parser::parse(QString::fromUtf8(GetParam().text));
    if (!GetParam().error) {
        EXPECT_FALSE(script.error) << GetParam().text << ": " << script.error->message.toStdString();
        return;
    }
    // Failing here stops the test before the message dereference below, so a script that parses
    // when it should not cannot crash the test.
    ASSERT_TRUE(script.error) << GetParam().text;
    EXPECT_TRUE(script.error->message.contains(QString::fromUtf8(GetParam().error)))
        << script.error->message.toStdString();
}

// Several rows join lines with "\n" to show that a whole script is checked line by line. Row
// numbers for db values and db expectations run from 1 to 2147483647 (4294967297 is rejected),
// while a grid click accepts row 0 and rejects -1. Paths must lie on the simulated C: drive:
// "%APP%\…", a rooted "\x.log" and "c:\..\x" pass, while a Unix path, another drive letter and a
// bare relative name fail, and this holds inside a program's nested file block too.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseTest,
    ::testing::Values(
        ParseCase{"clock 2026-12-14 18:59:58", nullptr}, ParseCase{"clock 2026-13-14 18:59:58", "a date YYYY-MM-DD"},
        ParseCase{"regional \"-\" \".\"", nullptr}, ParseCase{"regional \"--\" \".\"", "one-character"},
        ParseCase{"power hibernate refuse\npower sleep 1h30m\npower off ignore", nullptr},
        ParseCase{"power hibernate maybe", "yes|no|refuse"}, ParseCase{"key space\nkey space down", nullptr},
        ParseCase{"key Form1.Text1 enter\nkey Form1.Text1 \"x\"", nullptr},
        ParseCase{"key Form1.Text1 \"xy\"", "one character"},
        ParseCase{"tray yes\ntray left\ntray \"Configure\"", nullptr},
        ParseCase{"service \"Lullmeter\" start-pending\nservice stop", nullptr},
        ParseCase{"service \"Lullmeter\" sleeping", "stopped|running"},
        ParseCase{"db schedule MONSTART \"20:00\" row 2\ndb winmain SHUTDOWN 1\ndb userdata EMAIL null", nullptr},
        ParseCase{"db schedule MONSTART 20:00", "a string, a number or null"},
        ParseCase{"db missing\ndb AVSCAN empty", nullptr},
        ParseCase{"file \"c:\\a\":\n  runs 1s", "beginning with \"| \""}, ParseCase{"file \"c:\\a\"", "\":\""},
        ParseCase{"program \"x.exe\":\n  runs 1s\n  child \"c\" after 1s", "a window declared before the child"},
        ParseCase{
            "program \"x.exe\":\n  window \"w\" after 5s closes after 19m ignores-close\n  child \"c\" after 19m\n"
            "  output \"a\"\n  output \"b\" after 2h\n  exit 3\n  fails",
            nullptr},
        ParseCase{"program \"x.exe\":\n  output \"b\" after", "a duration"},
        ParseCase{"program \"x.exe\":\n  walks 1s", "runs|exit"},
        ParseCase{"clock 2026-12-14 18:59:58:", "a block only after"},
        ParseCase{"at +10m expect ended\nat +1s start lullmeter -x", nullptr}, ParseCase{"at 10m run 1s", "+DURATION"},
        ParseCase{"at +10m dance", "unknown verb \"dance\""},
        ParseCase{"expect Form1.Text1 colour \"red\"", "text|caption"},
        ParseCase{
            "expect file \"c:\\a\" \"x\" \"y\"\nexpect file \"c:\\a\" contains \"x\"\nexpect file \"c:\\a\" missing",
            nullptr},
        ParseCase{"expect db userdata UPASSWORD hash-of \"QUOBIX\"\nexpect db schedule MONSEC \"2\" row 1", nullptr},
        ParseCase{"expect count \"log*\"", "a count"}, ParseCase{"click Form1", "FORM.CONTROL"},
        ParseCase{"run 10", "a duration"}, ParseCase{"expect \"unclosed", "not closed"},
        ParseCase{"spin Form1.VScroll1 up 3\ndrag Form1.VScroll1 25\nclick Form1.GRID1 row 2", nullptr},
        ParseCase{"answer maybe", "yes|no|ok"},
        // Numbers that would overflow where they are used, and paths off the simulated drive.
        ParseCase{"run 878401h", "a duration of at most 100 years"},
        ParseCase{"at +9223372036854775807ms expect ended", "+DURATION of at most 100 years"},
        ParseCase{"power sleep 900h", nullptr},
        ParseCase{"db schedule MONSTART \"20:00\" row 4294967297", "a row number from 1 to 2147483647"},
        ParseCase{"expect db schedule MONSTART \"20:00\" row 0", "a row number from 1 to"},
        ParseCase{"click Form1.GRID1 row -1", "a row number from 0 to"},
        ParseCase{"expect Form1.GRID1 cell 4294967296 0 \"x\"", "a row from 0 to"},
        ParseCase{"pointer 99999999999 0", "a number from"},
        ParseCase{"program \"x.exe\":\n  exit 4294967296", "an exit code from"},
        ParseCase{"file \"%APP%\\bin\\user\" empty\ndelete \"\\x.log\"\ndelete \"c:\\..\\x\"", nullptr},
        ParseCase{"file \"/tmp/x\" empty", "a path on the simulated drive C:"},
        ParseCase{"delete \"D:\\x.log\"", "a path on the simulated drive C:"},
        ParseCase{"delete \"x.log\"", "a path on the simulated drive C:"},
        ParseCase{"expect file \"/etc/passwd\" exists", "a path on the simulated drive C:"},
        ParseCase{"program \"x.exe\":\n  file \"/tmp/x\" after 1s:\n  | a", "a path on the simulated drive C:"},
        ParseCase{"update \"IsInstalled=0\" \"KB1\" not-downloaded\nupdate-agent fail-search", nullptr}));

TEST(TraceSearchTest, ProcessLinesMatchByCommandWhateverStyleOrFailure) {
    // The second entry of each process line is the quoted command, with inner quotes doubled as in
    // scripts. It may be followed by a style and an optional "failed".
    const QStringList lines{QStringLiteral("log 0 105 \"x\""),
                            QStringLiteral("process \"cleanmgr /sagerun:11\" style 1 failed"),
                            QStringLiteral("process \"say \"\"hi\"\"\" style 0")};
    // The search starts at the given index and returns the index of the first process line whose
    // command matches. The style and the "failed" suffix do not affect the match.
    EXPECT_EQ(TraceSearch::findProcess(lines, 0, QStringLiteral("cleanmgr /sagerun:11")), 1);
    // The command is compared after its doubled quotes are folded back, so the plain text `say
    // "hi"` finds the third entry.
    EXPECT_EQ(TraceSearch::findProcess(lines, 0, QStringLiteral("say \"hi\"")), 2);
    // Starting at index 2 skips the only cleanmgr line, so nothing is found even with a wildcard.
    EXPECT_FALSE(TraceSearch::findProcess(lines, 2, QStringLiteral("cleanmgr*")));
    // A line counts as a process line only if the word after the command is exactly "style".
    EXPECT_FALSE(TraceSearch::isProcessLine(QStringLiteral("process \"a\" styled 0"), QStringLiteral("a")));
    // count matches the pattern against whole trace lines: both process lines match "process *"
    // and the log line does not.
    EXPECT_EQ(TraceSearch::count(lines, QStringLiteral("process *")), 2);
}

}  // namespace
