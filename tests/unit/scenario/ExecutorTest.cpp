/*
 * Runs scenario scripts through the Executor against a fake program and a temporary program
 * folder, then checks each outcome's pass flag, failing line and message. One template folder,
 * holding a small SQLite database shaped like the delivered one, is built once for the whole
 * suite, and the fake program is registered under its name at the same time. After each case the
 * fake program's state and the registry are cleared, so every script starts clean. Each
 * parameterized Case gives the script, the line expected to fail (0 for a pass) and a fragment the
 * failure message must contain. Two standalone tests cover a folder without the database and the
 * runner's result-line formatting.
 */
#include "FakeProgram.h"

#include "scenario/Executor.h"
#include "scenario/ProgramLauncher.h"
#include "scenario/ScenarioRunner.h"

#include "store/PasswordForm.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace scenario;

namespace {

// A program folder template with a small delivered database of the real tables' shape.
class ProgramFolderTemplate {
public:
    // Creates bin under the temporary directory and writes bin/data.mde with a userdata table and
    // a schedule table, each holding one row; none of the open or exec results are checked here,
    // so a broken template shows up only as failing Database cases.
    ProgramFolderTemplate() {
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        // A named connection keeps this setup apart from any default connection the code under
        // test may open; the same name must be passed to removeDatabase below.
        const QString connection = QStringLiteral("template");
        {
            // The inner block exists so that this QSqlDatabase handle and the query are destroyed
            // before removeDatabase runs; Qt warns and keeps the connection if a handle to it is
            // still alive.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(m_dir.path() + QStringLiteral("/bin/data.mde"));
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral(
                "CREATE TABLE userdata (ID INTEGER PRIMARY KEY, ACCNAME TEXT, UPASSWORD TEXT, LICEULA TEXT)"));
            // The single admin row stores store::makePasswordHash of a fixed word rather than the
            // word itself, which is what the hash-of expectation in the Database case compares
            // against; ID is left to SQLite and becomes 1.
            q.prepare(QStringLiteral("INSERT INTO userdata (ACCNAME, UPASSWORD, LICEULA) VALUES ('ADMIN', ?, '0')"));
            q.addBindValue(store::makePasswordHash(QStringLiteral("QUOBIX")));
            q.exec();
            // Builds 21 column definitions in day-major order, START, FIN and SEC for each of the
            // seven days, e.g. "MONSTART TEXT", "MONFIN TEXT", "MONSEC TEXT", "TUESTART TEXT" and
            // so on up to "SUNSEC TEXT".
            QStringList days;
            for (const char* day : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"})
                for (const char* part : {"START", "FIN", "SEC"})
                    days << QLatin1String(day) + QLatin1String(part) + QStringLiteral(" TEXT");
            // The joined definitions sit between ID and WEEKEND, so the table has 23 columns.
            q.exec(QStringLiteral("CREATE TABLE schedule (ID INTEGER PRIMARY KEY, %1, WEEKEND INTEGER)")
                       .arg(days.join(u',')));
            // Only Monday is filled (19:00, 05:00, '2') and WEEKEND is 0; every other day column
            // stays NULL. This single row is what the Database cases read as row 1 and count as "1
            // rows".
            q.exec(QStringLiteral(
                "INSERT INTO schedule (MONSTART, MONFIN, MONSEC, WEEKEND) VALUES ('19:00', '05:00', '2', 0)"));
            db.close();
        }
        // Runs after the block has closed, so no handle refers to the connection any more.
        QSqlDatabase::removeDatabase(connection);
    }
    // The directory stays valid only while this object lives; the suite keeps it until
    // TearDownTestSuite.
    QString path() const { return m_dir.path(); }

private:
    // QTemporaryDir removes the directory, and the database file with it, when it is destroyed.
    QTemporaryDir m_dir;
};

// One scenario: a name used only for printing, the script text, and what its outcome must be.
struct Case {
    const char* name;
    const char* text;
    int failLine;         // 0: the scenario passes
    const char* message;  // part of the failure message
};

// gtest finds this overload through argument-dependent lookup and prints a parameter as its name
// instead of a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ExecutorTest : public ::testing::TestWithParam<Case> {
protected:
    // Runs once before the first case: every case shares the same template path, and the fake
    // program must be registered before any script says start.
    static void SetUpTestSuite() {
        s_template = new ProgramFolderTemplate;
        test::FakeProgram::registerWithRunner();
    }
    // Frees the template, which deletes its temporary folder, and unregisters the name that
    // FakeProgram::registerWithRunner registered; the two names must stay the same.
    static void TearDownTestSuite() {
        delete s_template;
        unregisterProgram(QStringLiteral("lullmeter"));
    }
    // Clears the registry and drops the fake program's state after every case, so a form, variable
    // or timer from one script can never be found by the next one.
    void TearDown() override { test::FakeProgram::reset(); }

    // Owned by the suite setup and teardown; null outside the suite's lifetime.
    static ProgramFolderTemplate* s_template;
};

ProgramFolderTemplate* ExecutorTest::s_template = nullptr;

TEST_P(ExecutorTest, Outcome) {
    // GetParam returns a reference into gtest's parameter storage, which stays valid for the whole
    // test body.
    const Case& c = GetParam();
    QStringList trace;
    Outcome outcome;
    {
        Executor executor(ExecutorOptions{s_template->path()});
        outcome = executor.run(QString::fromUtf8(c.text));
        trace = executor.traceLines();
    }
    const QString seen = QStringLiteral("line %1: %2\ntrace:\n  %3")
                             .arg(outcome.line)
                             .arg(outcome.message, trace.join(QStringLiteral("\n  ")));
    // A failLine of 0 means the script must pass; the line and message of a passing outcome are
    // not checked.
    if (c.failLine == 0) {
        EXPECT_TRUE(outcome.passed) << seen.toStdString();
        return;
    }
    // A failure must name exactly the expected line, but its message only has to contain the
    // case's fragment, so the cases can quote the telling part rather than the whole text.
    EXPECT_FALSE(outcome.passed) << seen.toStdString();
    EXPECT_EQ(outcome.line, c.failLine) << seen.toStdString();
    EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.message))) << seen.toStdString();
}

// Each expectation kind both holding and not, with what the failure says.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, ExecutorTest,
    ::testing::Values(
        Case{"RunningAndEnded",
             "start lullmeter\nexpect running\nclick Main.Command2\nexpect ended\nexpect \"end\"\nexpect tray none", 0,
             ""},
        Case{"RunningFails", "start lullmeter\nclick Main.Command2\nexpect running", 3,
             "expected the program running; seen it has ended"},
        Case{"EndedFails", "expect ended", 1, "seen no program was started"},
        Case{"UnknownProgram", "start quennet -x", 1,
             "a program named \"quennet\"; seen no such program is registered"},
        Case{"ActionAfterEnd", "start lullmeter\nclick Main.Command2\nclick Main.Command1", 3, "the program has ended"},
        Case{"ParseErrorNamesItsLine", "start lullmeter\nrun 1s\nexpect Main sideways", 3, "cannot parse"},
        Case{"LogLine",
             "start lullmeter\nrun 3s\nexpect log 0 105 \"Three \"\"ticks\"\"\"\nexpect log 0 105 \"Three*\"", 4,
             "expected trace line log 0 105 \"Three*\"; seen no trace line since the last match"},
        Case{"LogLineBeforeItHappens", "start lullmeter\nrun 2s\nexpect log 0 105 \"*\"", 3,
             "seen since the last match: tray add"},
        Case{"NoAndCount",
             "start lullmeter\nrun 3s\nexpect count \"log *\" 1\nexpect \"tray add normal \"\"Fake tip\"\"\"\n"
             "expect no \"tray add*\"\nexpect count \"log *\" 2",
             6, "expected 2 trace lines \"log *\"; seen 1"},
        Case{"NoFails", "start lullmeter\nrun 3s\nexpect no \"log 0 105*\"", 3,
             "seen log 0 105 \"Three \"\"ticks\"\"\""},
        Case{"MessageBoxAndProcess",
             "start lullmeter\nanswer yes\nclick Main.Command1\n"
             "expect process \"notepad.exe c:\\x.txt\"\n"
             "expect \"message \"\"Are you \"\"\"\"sure\"\"\"\"?\"\" yesno\"\n"
             "expect Main.Label1 caption \"Yes && done\"\nexpect Main.Label1 text \"Yes & done\"\n"
             "expect process \"notepad.exe*\"",
             8, "expected trace line process \"notepad.exe*\" style N"},
        Case{"DeclaredProgramStarts",
             "program \"notepad.exe\":\n  runs 1s\nstart lullmeter\nanswer no\nclick Main.Command1\n"
             "expect \"process \"\"notepad.exe c:\\x.txt\"\" style 1\"\nexpect Main.Label1 caption \"No\"",
             0, ""},
        Case{"MessageBoxWithoutAnswer", "start lullmeter\nclick Main.Command1", 2,
             "a message box opened with no answer queued: Are you \"sure\"?"},
        Case{"FormState",
             "start lullmeter\nexpect Main loaded\nexpect Main visible\nexpect Main caption \"Fake*\"\n"
             "expect Main left 150\nexpect Main top 300\nexpect Main width 9000\nexpect Main height 7500\n"
             "expect Main opacity 255\nclose Main\nexpect Main hidden\nexpect Main loaded\nexpect Main top 0",
             13, "expected Main top 0; seen 300"},
        Case{"FormUnloadedByItsTimer", "start lullmeter\nrun 4s\nexpect Main unloaded\nexpect Main.Text1 text \"\"", 4,
             "expected form Main loaded; seen it is not loaded"},
        Case{"UnknownFormAndControl", "start lullmeter\nexpect Main.Nothing visible yes", 2,
             "a control named Main.Nothing; seen no such control"},
        Case{"UnknownForm", "start lullmeter\nexpect Other visible", 2, "a form named Other; seen no such form"},
        Case{"TypeAndKeys",
             "start lullmeter\ntype Main.Text1 \"abc\"\nexpect Main.Text1 text \"abc\"\nkey Main.Text1 enter\n"
             "key Main.Text1 \"d\"\nexpect Main.Text1 text \"ABCd\"\nexpect Main.Text1 text \"abc*\"",
             7, "expected Main.Text1 text \"abc*\"; seen \"ABCd\""},
        // A key per character, wherever the character lies in Unicode (two UTF-16 units included).
        Case{"TypeBeyondAscii",
             "start lullmeter\ntype Main.Text1 \"Gr\u00fc\u00dfe, \u6771\u4eac \U0001F600\"\n"
             "key Main.Text1 \"\u00e9\"\nkey Main.Text1 \"\U0001F600\"\n"
             "expect Main.Text1 text \"Gr\u00fc\u00dfe, \u6771\u4eac \U0001F600\u00e9\U0001F600\"",
             0, ""},
        Case{"TypeAControlCharacter", "start lullmeter\ntype Main.Text1 \"a\x01 b\"", 2,
             "expected text that keys type (no control character but the tab)"},
        Case{"ControlFlags",
             "start lullmeter\nexpect Main.Command3 enabled no\nexpect Main.Command1 enabled yes\n"
             "expect Main.Text2 visible no\nexpect Main.Label1 strikeout yes\nexpect Main.Text1 strikeout no\n"
             "click Main.Text1\nexpect Main.Text1 focus yes\nexpect Main.Command3 enabled yes",
             9, "expected Main.Command3 enabled yes; seen no"},
        Case{"ClickOnHiddenControl", "start lullmeter\nclick Main.Text2", 2,
             "expected Main.Text2 visible to the user; seen it is hidden"},
        Case{"CheckBoxValue",
             "start lullmeter\nexpect Main.Check1 value 0\nclick Main.Check1\nexpect Main.Check1 value 1\n"
             "click Main.Command3\nexpect Main.Check1 value 2",
             6, "expected Main.Check1 value 2; seen 1"},
        Case{"ComboSelect",
             "start lullmeter\nexpect Main.Combo1 items \"Restart\" \"Shut*\"\nselect Main.Combo1 \"Shutdown\"\n"
             "expect var Chosen \"Shutdown\"\nexpect Main.Combo1 text \"Shutdown\"\nselect Main.Combo1 \"Hibernate\"",
             6, "expected an entry \"Hibernate\" in Main.Combo1; seen the entries \"Restart\", \"Shutdown\""},
        Case{"ItemsFail", "start lullmeter\nexpect Main.List1 items \"one\"", 2,
             "expected Main.List1 items \"one\"; seen \"one\" \"two\""},
        Case{"Grid",
             "start lullmeter\nexpect Main.GRID1 rows 3\nexpect Main.GRID1 cell 1 1 \"r1c1\"\nclick Main.GRID1 row 2\n"
             "expect var Main.Row 2\nexpect Main.GRID1 cell 5 0 \"x\"",
             6, "expected Main.GRID1 cell 5 0 \"x\"; seen no such cell"},
        Case{"GridRowOutOfRange", "start lullmeter\nclick Main.GRID1 row 3", 2,
             "expected row 3 in Main.GRID1; seen 3 rows"},
        Case{"ScrollBar",
             "start lullmeter\nexpect Main.VScroll1 min 0\nexpect Main.VScroll1 max 10\nspin Main.VScroll1 up 2\n"
             "expect Main.VScroll1 value 3\nspin Main.VScroll1 down\nexpect var Scroll 4\ndrag Main.VScroll1 9\n"
             "expect var Scroll 9\nexpect Main.VScroll1 value 8",
             10, "expected Main.VScroll1 value 8; seen 9"},
        Case{"ProgressBar",
             "start lullmeter\nexpect Main.ProgressBar1 value 40\nexpect Main.ProgressBar1 max 200\n"
             "expect Main.ProgressBar1 min 1",
             4, "expected Main.ProgressBar1 min 1; seen 0"},
        Case{"NumberOnATextBox", "start lullmeter\nexpect Main.Text1 value 1", 2,
             "expected Main.Text1 to have a value"},
        Case{"Tabs",
             "start lullmeter\nclick Main.TabStrip1 tab \"Shutdown & Shortcuts\"\nclick Main.TabStrip1 tab \"Shutdown "
             "&& Shortcuts\"\n"
             "expect var TabReleases 2\nexpect Main.TabStrip1 value 1\nexpect Main.Frame1 caption \"Options\"\n"
             "expect Main.TabStrip1 items \"Eula\" \"Shutdown && Shortcuts\"\nclick Main.TabStrip1 tab \"Nope\"",
             8, "expected a tab \"Nope\" in Main.TabStrip1; seen the tabs \"Eula\", \"Shutdown & Shortcuts\""},
        Case{"Timer",
             "start lullmeter\nexpect timer Main.Timer1 1000\nexpect timer Main.Timer1 enabled\nexpect timer "
             "Main.Timer1 500",
             4, "expected timer Main.Timer1 500; seen 1000"},
        Case{"TimerDisabledFails", "start lullmeter\nexpect timer Main.Timer1 disabled", 2, "seen enabled"},
        Case{"UnknownTimer", "start lullmeter\nexpect timer Main.Timer9 0", 2, "seen no timer of that name"},
        Case{"TrayAndMenu",
             "start lullmeter\nexpect tray normal \"Fake tip\"\nexpect menu CONFIG1 caption \"Configure\"\n"
             "expect menu DS disabled\nexpect menu DS caption \"Disabled && gone\"\ntray \"Configure\"\n"
             "expect Main.Text1 text \"configured\"\ntray right\nmenu \"Disabled & gone\"",
             9, "expected menu item \"Disabled & gone\" enabled; seen it is disabled"},
        Case{"MenuWithoutOpenMenu", "start lullmeter\nmenu \"Configure\"", 2, "seen no menu is open"},
        Case{"TrayFails", "start lullmeter\nexpect tray energysave", 2,
             "expected tray energysave; seen normal \"Fake tip\""},
        Case{"NoTray", "tray no\nstart lullmeter\nexpect tray none\ntray left", 4, "seen there is no tray icon"},
        Case{
            "Vars",
            "start lullmeter \"-x  y \"\nexpect var Arguments \"-x  y \"\nexpect var Days \"a,b\"\nexpect var Ticks 0\n"
            "expect var Missing 0",
            5, "expected var Missing 0; seen no variable of that name"},
        Case{"VarArgumentsRestOfLine", "start lullmeter   -x  y  \nexpect var Arguments \"-x  y\"\nexpect var Ticks 1",
             3, "expected var Ticks 1; seen 0"},
        Case{"PlaceholdersInEveryText",
             "start lullmeter %APP%\\x -%WORD%\n"
             "expect var Arguments \"C:\\Program Files\\Lullmeter\\x -tyvorne\"\n"
             "expect var Arguments \"%APP%\\x -%WORD%\"",
             0, ""},
        Case{"AtRunsInVirtualTime", "start lullmeter\nat +2500ms expect var Ticks 2\nat +3s expect var Ticks 2\nrun 5s",
             0, ""},
        Case{"AtFailsWithItsLine", "start lullmeter\nat +2500ms expect var Ticks 5\nrun 5s\nexpect running", 2,
             "expected var Ticks 5; seen 2"},
        Case{"AtInsideAHandlerThatSleeps",
             "start lullmeter\nat +10s expect Main.Label1 caption \"Ready\"\nclick Main.Command4\n"
             "expect Main.Label1 caption \"Slept\"",
             0, ""},
        Case{"EndInsideAHandlerThatPumpsStopsIt",
             "start lullmeter\nat +2s click Main.Command2\nclick Main.Command5\nexpect ended\n"
             "expect Main.Label1 caption \"Pumped\"",
             5, "expected Main.Label1 caption \"Pumped\"; seen \"Ready\""},
        // Input that falls inside a Sleep reaches the program at its next event pump; the world and
        // expectations keep their time.
        Case{"InputInsideASleepWaitsForTheNextPump",
             "start lullmeter\nat +10s click Main.Command2\nat +20s expect running\nclick Main.Command4\n"
             "expect Main.Label1 caption \"Slept\"\nexpect running\nrun 1ms\nexpect ended",
             0, ""},
        Case{"InputHeldPastARunsEndComesWhenTheHandlerReturns",
             "start lullmeter\nat +1s click Main.Command4\nat +2s click Main.Command2\nrun 1500ms\nexpect ended", 0,
             ""},
        Case{"AtNeverReached", "start lullmeter\nat +1h expect ended\nrun 5s", 2, "the scenario ended first"},
        Case{"AtAction",
             "start lullmeter\nanswer yes\nat +1s click Main.Command1\nrun 2s\nexpect Main.Label1 caption \"Yes & "
             "done\"",
             0, ""},
        Case{"Database",
             "db schedule MONSTART \"20:00\" row 2\nexpect db schedule MONSTART \"20:00\" row 2\n"
             "expect db schedule MONFIN \"05:00\" row 2\nexpect db schedule MONSTART \"19:00\"\n"
             "db schedule days \"18:00\" \"06:00\" \"1\"\nexpect db schedule SUNSEC \"1\"\nexpect db schedule WEEKEND "
             "0\n"
             "db schedule WEEKEND null\nexpect db schedule WEEKEND null\n"
             "expect db userdata UPASSWORD hash-of \"QUOBIX\"\nexpect db userdata UPASSWORD hash-of \"quobix\"",
             11, "expected db userdata UPASSWORD hash-of \"quobix\""},
        Case{"DatabaseValueFails", "expect db schedule MONSEC 3", 1, "expected db schedule MONSEC 3; seen \"2\""},
        Case{"DatabaseRowBeyond", "db schedule MONSTART \"1\" row 3", 1,
             "expected row 3 of schedule; seen the table has 1 rows"},
        Case{"DatabaseEmptyAndMissing", "db userdata empty\nexpect db userdata ACCNAME \"ADMIN\"", 2,
             "seen the table has 0 rows"},
        Case{"DatabaseRemoved", "db missing\nexpect file \"%APP%\\bin\\data.mde\" missing\ndb userdata EMAIL \"x\"", 3,
             "expected the database file; seen it is missing"},
        Case{
            "Files",
            "file \"%APP%\\bin\\user\":\n| first\n|\n| last\nexpect file \"%APP%\\bin\\user\" \"first\" \"\" \"last\"\n"
            "expect file \"c:\\program files\\lullmeter\\BIN\\USER\" contains \"las\"\nfile \"c:\\e.txt\" empty\n"
            "expect file \"c:\\e.txt\" \"\"\ndelete \"c:\\e.txt\"\nexpect file \"c:\\e.txt\" missing\n"
            "expect file \"%APP%\\bin\\user\" \"first\"",
            11, "expected file \"C:\\Program Files\\Lullmeter\\bin\\user\" \"first\"; seen \"first"},
        Case{"WindowOwnerMustExist", "window \"Owner\"\nwindow \"A\" owner \"Owner\"\nwindow \"B\" owner \"Nobody\"", 3,
             "expected a window \"Nobody\" for the owner; seen no such window"},
        Case{"FileExistsFails", "expect file \"c:\\nothing.txt\" exists", 1, "seen it is missing"},
        // The replaced program's tray icon goes with its process; the next one adds its own.
        Case{"StartAgainReplacesTheProgram",
             "start lullmeter\nrun 2s\nexpect var Ticks 2\nstart lullmeter \"-b\"\n"
             "expect running\nexpect var Ticks 0\nexpect var Arguments \"-b\"\nrun 1s\n"
             "expect var Ticks 1\nexpect count \"tray add*\" 2",
             0, ""}));

TEST(ExecutorTemplateTest, MissingDeliveredDatabaseSaysWhatToBuild) {
    QTemporaryDir empty;
    Executor executor(ExecutorOptions{empty.path()});
    const Outcome outcome =
        executor.run(QStringLiteral("clock 2026-12-14 18:59:58\nexpect db schedule MONSTART \"19:00\""));
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.line, 2);
    EXPECT_EQ(outcome.message, QStringLiteral("the delivered database is missing (build the programfolder target)"));
}

// scenarioName keeps the file's base name, without directories or the .scn suffix, e.g.
// "/x/tests/scenarios/quiet-pc.scn" gives "quiet-pc".
TEST(ScenarioRunnerTest, ResultLinesNameTheScenario) {
    EXPECT_EQ(ScenarioRunner::scenarioName(QStringLiteral("/x/tests/scenarios/quiet-pc.scn")),
              QStringLiteral("quiet-pc"));
    // A default-constructed Outcome counts as passed and prints as "ok" followed by the name.
    EXPECT_EQ(ScenarioRunner::resultLine(QStringLiteral("a"), Outcome{}), QStringLiteral("ok a"));
    // A failing Outcome prints as "FAIL <name>: line <n>: <message>", with the message passed
    // through unchanged.
    EXPECT_EQ(ScenarioRunner::resultLine(QStringLiteral("a"), Outcome{false, 3, QStringLiteral("expected x; seen y")}),
              QStringLiteral("FAIL a: line 3: expected x; seen y"));
}

}  // namespace
