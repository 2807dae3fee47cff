// The world statements: what the simulated machine is and what happens to it from outside.

#include "ArgReader.h"
#include "DrivePath.h"
#include "Executor.h"
#include "Parser.h"
#include "ProgramBlock.h"
#include "ScenarioDatabase.h"

#include "platform/sim/Machine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace scenario {

namespace {

// True only for the word yes; oneOf refuses anything but yes or no before the comparison is made.
bool yes(ArgReader& args) { return args.oneOf({"yes", "no"}) == QLatin1String("yes"); }

// Maps the three words onto the simulated power mode; since oneOf admits only yes, no or refuse,
// falling through to Yes happens only for yes.
sim::PowerMode powerMode(ArgReader& args) {
    const QString mode = args.oneOf({"yes", "no", "refuse"});
    if (mode == QLatin1String("no")) return sim::PowerMode::No;
    if (mode == QLatin1String("refuse")) return sim::PowerMode::Refuse;
    return sim::PowerMode::Yes;
}

// The text must be exactly one character long, so "-" is accepted while "" and "--" are refused,
// and the failure points at the string just read.
QChar separator(ArgReader& args) {
    const QString text = args.string("a one-character separator in quotes");
    if (text.size() != 1) args.failPrevious(QStringLiteral("a one-character separator in quotes"));
    return text.front();
}

// Accepts any non-empty name of letters, digits and underscores, judged by QChar, so letters
// beyond ASCII count: "start_time" passes, while "start-time" is refused at the '-'. A leading
// digit is allowed, so "1a" also passes.
bool isIdentifier(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_')) return false;
    return true;
}

// Guards the table and column names handed to ScenarioDatabase, so a name with spaces, quotes or
// punctuation is refused at parse time.
QString identifierArg(ArgReader& args, const char* what) {
    const QString name = args.word(what);
    if (!isIdentifier(name)) args.failPrevious(QLatin1String(what));
    return name;
}

// Maps the scenario's path to a host path, creates any missing parent folders, and truncates an
// existing file. A failed open and a short write are both reported with the file's error string,
// for example when 6 of 10 bytes are written.
void writeFile(Executor& executor, const QString& path, const QByteArray& content) {
    const QString host = executor.hostPath(path);
    QDir().mkpath(QFileInfo(host).absolutePath());
    QFile file(host);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        executor.fail(QStringLiteral("the file %1 written").arg(path), file.errorString());
}

// The forms are: db missing; db read-only; db TABLE empty; db TABLE days START FINISH SECURITY
// [row]; db TABLE COLUMN VALUE [row]. The keywords are checked before any name is read, so a table
// called missing or read-only, or a column called empty or days, cannot be addressed.
Statement parseDb(ArgReader& args) {
    if (args.takeWord("missing")) {
        args.end();
        return actionStatement([](Executor& e) { ScenarioDatabase::remove(e); });
    }
    if (args.takeWord("read-only")) {
        args.end();
        return actionStatement([](Executor& e) { ScenarioDatabase(e).refuseWrites(); });
    }
    const QString table = identifierArg(args, "a table name or missing");
    if (args.takeWord("empty")) {
        args.end();
        return actionStatement([table](Executor& e) { ScenarioDatabase(e).empty(table); });
    }
    if (args.takeWord("days")) {
        const QString start = args.string("the start time");
        const QString finish = args.string("the finish time");
        const QString security = args.string("the security value");
        const int row = args.optionalRow();
        args.end();
        // [=] copies the parsed values into the action, so it keeps its own strings after args
        // goes out of scope.
        return actionStatement([=](Executor& e) { ScenarioDatabase(e).setDays(table, start, finish, security, row); });
    }
    const QString column = identifierArg(args, "a column name, days or empty");
    // A quoted string is kept as a string and the word null as a null. Any other word must parse
    // as a double but is stored as its own text, so 1e3 stays "1e3" rather than becoming "1000".
    DbValue value;
    if (args.nextIsString()) {
        value = DbValue{DbValue::Kind::String, args.string("")};
    } else if (args.takeWord("null")) {
        value = DbValue{DbValue::Kind::Null, QString()};
    } else {
        const QString number = args.word("a string, a number or null");
        bool ok = false;
        number.toDouble(&ok);
        if (!ok) args.failPrevious(QStringLiteral("a string, a number or null"));
        value = DbValue{DbValue::Kind::Number, number};
    }
    const int row = args.optionalRow();
    args.end();
    return actionStatement([=](Executor& e) { ScenarioDatabase(e).set(table, column, value, row); });
}

// The forms are file PATH empty, which writes a zero-byte file and refuses a following block, and
// file PATH with a block whose lines become the content.
Statement parseFile(ArgReader& args) {
    const QString path = drivePath(args, "the file's path in quotes");
    if (args.takeWord("empty")) {
        args.end();
        if (args.source().opensBlock) args.fail(QStringLiteral("no block after an empty file"));
        return actionStatement([path](Executor& e) { writeFile(e, path, QByteArray()); });
    }
    args.end();
    if (!args.source().opensBlock) args.fail(QStringLiteral("\":\" and the file's lines, or empty"));
    std::optional<ParseError> error;
    // Lexer reports a malformed block through the out-parameter, and that error is thrown as the
    // statement's parse error.
    const std::optional<QStringList> content = Lexer::fileContent(args.source().block, &error);
    if (!content) throw *error;
    // The bytes are built once at parse time, and each run of the action writes the same content.
    const QByteArray bytes = fileBytes(*content);
    // Passes true, as the program statement does; both are the world statements that take a block.
    return actionStatement([path, bytes](Executor& e) { writeFile(e, path, bytes); }, true);
}

// The forms are window TITLE closes, and window TITLE [disabled] [owner OWNER]; disabled must come
// before owner. Closing a title the machine does not have fails when the action runs, not while
// parsing.
Statement parseWindow(ArgReader& args) {
    const QString title = args.string("the window's title");
    if (args.takeWord("closes")) {
        args.end();
        return actionStatement([title](Executor& e) {
            if (!e.machine().closeWindow(title))
                e.fail(QStringLiteral("a window \"%1\" to close").arg(title), QStringLiteral("no such window"));
        });
    }
    const bool disabled = args.takeWord("disabled");
    QString owner;
    if (args.takeWord("owner")) owner = args.string("the owner's title");
    args.end();
    return actionStatement([=](Executor& e) {
        // A refused addWindow is reported as a missing owner window.
        if (!e.machine().addWindow(title, disabled, owner))
            e.fail(QStringLiteral("a window \"%1\" for the owner").arg(owner), QStringLiteral("no such window"));
    });
}

// A single word picks either a starting state or a quirk. oneOf limits it to the keys of the two
// maps, so quirks.at below always finds the word; for example never-stops is not in setups and
// becomes setServiceQuirk(NeverStops).
Statement parseService(ArgReader& args) {
    const QString name = args.string("the service's name");
    const QString state = args.oneOf({"stopped", "running", "start-pending", "stop-pending", "absent", "never-starts",
                                      "never-stops", "install-fails", "uninstall-fails"});
    args.end();
    static const std::map<QString, sim::ServiceSetup> setups = {
        {QStringLiteral("stopped"), sim::ServiceSetup::Stopped},
        {QStringLiteral("running"), sim::ServiceSetup::Running},
        {QStringLiteral("start-pending"), sim::ServiceSetup::StartPending},
        {QStringLiteral("stop-pending"), sim::ServiceSetup::StopPending},
        {QStringLiteral("absent"), sim::ServiceSetup::Absent},
    };
    static const std::map<QString, sim::ServiceQuirk> quirks = {
        {QStringLiteral("never-starts"), sim::ServiceQuirk::NeverStarts},
        {QStringLiteral("never-stops"), sim::ServiceQuirk::NeverStops},
        {QStringLiteral("install-fails"), sim::ServiceQuirk::InstallFails},
        {QStringLiteral("uninstall-fails"), sim::ServiceQuirk::UninstallFails},
    };
    if (setups.count(state)) {
        const sim::ServiceSetup setup = setups.at(state);
        return actionStatement([name, setup](Executor& e) { e.machine().setService(name, setup); });
    }
    const sim::ServiceQuirk quirk = quirks.at(state);
    return actionStatement([name, quirk](Executor& e) { e.machine().setServiceQuirk(name, quirk); });
}

// The forms are: power hibernate yes|no|refuse; power suspend yes|no|refuse; power sleep DURATION;
// power off obey|ignore. Each branch reads its own argument, and the shared end() then refuses any
// trailing word.
Statement parsePower(ArgReader& args) {
    const QString what = args.oneOf({"hibernate", "suspend", "sleep", "off"});
    Statement statement;
    if (what == QLatin1String("hibernate")) {
        const sim::PowerMode mode = powerMode(args);
        statement = actionStatement([mode](Executor& e) { e.machine().setPowerHibernate(mode); });
    } else if (what == QLatin1String("suspend")) {
        const sim::PowerMode mode = powerMode(args);
        statement = actionStatement([mode](Executor& e) { e.machine().setPowerSuspend(mode); });
    } else if (what == QLatin1String("sleep")) {
        // The duration is read in milliseconds and handed to the machine as is.
        const qint64 d_ms = args.duration_ms("a duration");
        statement = actionStatement([d_ms](Executor& e) { e.machine().setPowerSleep(d_ms); });
    } else {
        const bool obey = args.oneOf({"obey", "ignore"}) == QLatin1String("obey");
        statement = actionStatement([obey](Executor& e) { e.machine().setPowerOffObeyed(obey); });
    }
    args.end();
    return statement;
}

Statement parseUpdateAgent(ArgReader& args) {
    const QString mode = args.oneOf({"missing", "fail-search", "fail-download", "fail-install"});
    args.end();
    // Starts from Missing, and each later test overrides it for its own word; oneOf guarantees the
    // word is one of the four.
    sim::UpdateAgentMode agent = sim::UpdateAgentMode::Missing;
    if (mode == QLatin1String("fail-search")) agent = sim::UpdateAgentMode::FailSearch;
    if (mode == QLatin1String("fail-download")) agent = sim::UpdateAgentMode::FailDownload;
    if (mode == QLatin1String("fail-install")) agent = sim::UpdateAgentMode::FailInstall;
    return actionStatement([agent](Executor& e) { e.machine().setUpdateAgent(agent); });
}

// The date and the time are two separate words. Qt's format parsing refuses values out of range,
// so 25:00:00 is refused and a time without seconds is refused too.
Statement parseClock(ArgReader& args) {
    const QString dateText = args.word("a date YYYY-MM-DD");
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) args.failPrevious(QStringLiteral("a date YYYY-MM-DD"));
    const QString timeText = args.word("a time HH:MM:SS");
    const QTime time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) args.failPrevious(QStringLiteral("a time HH:MM:SS"));
    args.end();
    // Built as local time; main sets TZ to UTC, so local time is read in a zone without daylight
    // saving.
    const QDateTime clock(date, time, Qt::LocalTime);
    return actionStatement([clock](Executor& e) { e.machine().setClock(clock); });
}

}  // namespace

// Token 0 is the verb, so ArgReader starts at token 1. std::nullopt means the verb is not a world
// statement, while bad arguments to a known verb are reported through ArgReader.
std::optional<Statement> parseWorldStatement(const SourceLine& source) {
    ArgReader args(source, 1);
    const QString verb = source.tokens.front().text;
    if (verb == QLatin1String("clock")) return parseClock(args);
    if (verb == QLatin1String("regional")) {
        // Reads the date separator first and then the time separator, each exactly one character.
        const QChar date = separator(args);
        const QChar time = separator(args);
        args.end();
        return actionStatement([date, time](Executor& e) { e.machine().setRegional(date, time); });
    }
    if (verb == QLatin1String("screen") || verb == QLatin1String("pointer")) {
        // Coordinates accept the whole int range, negatives included, so the cast to int cannot
        // truncate.
        const int x = int(args.integerIn("a number", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        const int y = int(args.integerIn("a number", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        args.end();
        if (verb == QLatin1String("screen"))
            return actionStatement([x, y](Executor& e) { e.machine().setScreen(x, y); });
        return actionStatement([x, y](Executor& e) { e.machine().setPointer(x, y); });
    }
    if (verb == QLatin1String("cpu")) {
        const double percent = args.real("a number");
        args.end();
        return actionStatement([percent](Executor& e) { e.machine().setCpu(percent); });
    }
    if (verb == QLatin1String("key")) {
        // key space down and key space up press and release the key separately, while key space
        // alone gives one whole press.
        if (!args.takeWord("space")) args.fail(QStringLiteral("space or FORM.CONTROL"));
        Statement statement;
        if (args.takeWord("down"))
            statement = actionStatement([](Executor& e) { e.machine().keySpaceDown(); });
        else if (args.takeWord("up"))
            statement = actionStatement([](Executor& e) { e.machine().keySpaceUp(); });
        else
            statement = actionStatement([](Executor& e) { e.machine().keySpace(); });
        args.end();
        return statement;
    }
    if (verb == QLatin1String("power")) return parsePower(args);
    if (verb == QLatin1String("privilege")) {
        if (!args.takeWord("error")) args.fail(QStringLiteral("error"));
        // Bounded to 0 through the largest unsigned, so the cast keeps the value unchanged.
        const unsigned code = unsigned(args.integerIn("an error number", 0, std::numeric_limits<unsigned>::max()));
        args.end();
        return actionStatement([code](Executor& e) { e.machine().setPrivilegeError(code); });
    }
    if (verb == QLatin1String("tray")) {
        const bool available = yes(args);
        args.end();
        return actionStatement([available](Executor& e) { e.machine().setTrayAvailable(available); });
    }
    if (verb == QLatin1String("admin-check")) {
        const bool admin = yes(args);
        args.end();
        return actionStatement([admin](Executor& e) { e.machine().setAdminCheck(admin); });
    }
    if (verb == QLatin1String("service")) return parseService(args);
    if (verb == QLatin1String("setting")) {
        const QString section = args.string("the section");
        const QString key = args.string("the key");
        const QString value = args.string("the value");
        args.end();
        return actionStatement([=](Executor& e) { e.machine().setServiceSetting(section, key, value); });
    }
    if (verb == QLatin1String("db")) return parseDb(args);
    if (verb == QLatin1String("file")) return parseFile(args);
    if (verb == QLatin1String("delete")) {
        const QString path = drivePath(args, "the file's path in quotes");
        args.end();
        // The result of QFile::remove is ignored, so deleting a file that does not exist is not an
        // error.
        return actionStatement([path](Executor& e) { QFile::remove(e.hostPath(path)); });
    }
    if (verb == QLatin1String("window")) return parseWindow(args);
    if (verb == QLatin1String("child")) {
        const QString title = args.string("the child's title");
        // The form is child TITLE of PARENT, and a refused addChild is reported as a missing
        // parent.
        if (!args.takeWord("of")) args.fail(QStringLiteral("of"));
        const QString parent = args.string("the parent's title");
        args.end();
        return actionStatement([title, parent](Executor& e) {
            if (!e.machine().addChild(title, parent))
                e.fail(QStringLiteral("a window \"%1\" for the child").arg(parent), QStringLiteral("no such window"));
        });
    }
    if (verb == QLatin1String("program")) {
        const QString path = args.string("the program's path in quotes");
        args.end();
        // A program needs a block; parseProgramBlock receives the whole source line, block
        // included.
        if (!source.opensBlock) args.fail(QStringLiteral("\":\" and the program's lines"));
        const sim::DeclaredProgram program = parseProgramBlock(path, source);
        return actionStatement([program](Executor& e) { e.machine().declareProgram(program); }, true);
    }
    if (verb == QLatin1String("update")) {
        const QString criteria = args.string("the search criteria");
        const QString title = args.string("the update's title");
        // The update counts as downloadable unless the word not-downloaded follows the title.
        const bool downloads = !args.takeWord("not-downloaded");
        args.end();
        return actionStatement([=](Executor& e) { e.machine().addUpdate(criteria, title, downloads); });
    }
    if (verb == QLatin1String("update-agent")) return parseUpdateAgent(args);
    return std::nullopt;
}

}  // namespace scenario
