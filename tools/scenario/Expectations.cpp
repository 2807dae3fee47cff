// The `expect` lines: the trace, the program's forms, controls, variables, timers and menu, the
// tray, the database and files, and whether the program still runs.

#include "ArgReader.h"
#include "DbValue.h"
#include "DrivePath.h"
#include "Executor.h"
#include "FormExpectations.h"
#include "Parser.h"
#include "Pattern.h"
#include "ScenarioDatabase.h"
#include "TraceSearch.h"

#include "platform/sim/Machine.h"
#include "runtime/Menu.h"
#include "runtime/Registry.h"
#include "runtime/Timer.h"
#include "store/PasswordForm.h"

#include <QFile>
#include <QFileInfo>

namespace scenario {

namespace {

// Searches the trace from the cursor for a line matching the pattern, then moves the cursor past
// that line. Consecutive expects must therefore match in order, and one trace line cannot satisfy
// two of them. described is used only in the failure text.
Statement expectTraceLine(const QString& pattern, const QString& described) {
    return expectationStatement([pattern, described](Executor& e) {
        const QStringList& lines = e.traceLines();
        const std::optional<qsizetype> at = TraceSearch::find(lines, e.traceCursor(), pattern);
        if (!at) e.fail(QStringLiteral("trace line ") + described, TraceSearch::describe(lines, e.traceCursor()));
        e.setTraceCursor(*at + 1);
    });
}

Statement parseTraceExpectation(const QString& kind, ArgReader& args) {
    if (kind == QLatin1String("log")) {
        const qint64 type = args.integer("the event type");
        const qint64 id = args.integer("the event id");
        const QString text = args.string("the message in quotes");
        args.end();
        // The expected line is rebuilt in the trace's own form with the message quoted, for
        // example log 4 100 "Started", and that text is then searched for as a pattern.
        const QString line = QStringLiteral("log %1 %2 ").arg(type).arg(id) + sim::Trace::quote(text);
        return expectTraceLine(line, line);
    }
    if (kind == QLatin1String("process")) {
        const QString command = args.string("the command line in quotes");
        args.end();
        return expectationStatement([command](Executor& e) {
            const QStringList& lines = e.traceLines();
            // The search takes the command alone. The failure text shows the line as process
            // "command" style N, because the style is not compared.
            const std::optional<qsizetype> at = TraceSearch::findProcess(lines, e.traceCursor(), command);
            if (!at)
                e.fail(QStringLiteral("trace line process %1 style N").arg(sim::Trace::quote(command)),
                       TraceSearch::describe(lines, e.traceCursor()));
            e.setTraceCursor(*at + 1);
        });
    }
    if (kind == QLatin1String("no")) {
        const QString pattern = args.string("the pattern in quotes");
        args.end();
        // The no case looks only at lines after the last match and leaves the cursor where it is.
        return expectationStatement([pattern](Executor& e) {
            const QStringList& lines = e.traceLines();
            if (const std::optional<qsizetype> at = TraceSearch::find(lines, e.traceCursor(), pattern))
                e.fail(QStringLiteral("no trace line %1 since the last match").arg(sim::Trace::quote(pattern)), lines[*at]);
        });
    }
    // The count case counts matching lines over the whole trace, not only after the cursor, and
    // does not move the cursor.
    const QString pattern = args.string("the pattern in quotes");
    const qint64 n = args.integer("a count");
    args.end();
    return expectationStatement([pattern, n](Executor& e) {
        const qsizetype seen = TraceSearch::count(e.traceLines(), pattern);
        if (seen != n)
            e.fail(QStringLiteral("%1 trace lines %2").arg(n).arg(sim::Trace::quote(pattern)), QStringLiteral("%1").arg(seen));
    });
}

Statement parseVar(ArgReader& args) {
    const QString name = args.word("a variable name");
    // Whether the value was quoted decides the comparison. A quoted value is a pattern, and a
    // failure shows the variable quoted. A bare word must equal the variable's text exactly.
    const bool isString = args.nextIsString();
    const QString value = args.text("the value");
    args.end();
    return expectationStatement([=](Executor& e) {
        const std::optional<QString> actual = rt::Registry::instance().var(name);
        const QString wanted = QStringLiteral("var %1 %2").arg(name, isString ? sim::Trace::quote(value) : value);
        if (!actual) e.fail(wanted, QStringLiteral("no variable of that name"));
        if (isString ? !matchesPattern(value, *actual) : *actual != value)
            e.fail(wanted, isString ? sim::Trace::quote(*actual) : *actual);
    });
}

Statement parseTimer(ArgReader& args) {
    const QString name = args.word("FORM.TIMER");
    QString state;
    qint64 interval_ms = 0;
    // The words enabled and disabled are tried first; anything else must be a whole-number
    // interval. An empty state marks the interval case in the check below.
    if (args.takeWord("enabled"))
        state = QStringLiteral("enabled");
    else if (args.takeWord("disabled"))
        state = QStringLiteral("disabled");
    else
        interval_ms = args.integer("an interval, enabled or disabled");
    args.end();
    return expectationStatement([=](Executor& e) {
        const rt::Timer* timer = rt::Registry::instance().timer(name);
        const QString wanted =
            QStringLiteral("timer %1 %2").arg(name, state.isEmpty() ? QString::number(interval_ms) : state);
        if (!timer) e.fail(wanted, QStringLiteral("no timer of that name"));
        if (state.isEmpty()) {
            if (timer->interval() != interval_ms) e.fail(wanted, QString::number(timer->interval()));
        } else if (timer->enabled() != (state == QLatin1String("enabled"))) {
            e.fail(wanted, timer->enabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        }
    });
}

Statement parseMenu(ArgReader& args) {
    const QString name = args.word("a menu item name");
    const QString what = args.oneOf({"enabled", "disabled", "caption"});
    // caption stays a null QString unless the caption form was read, which tells the wanted text
    // whether to append a quoted caption.
    const QString caption = what == QLatin1String("caption") ? args.string("the caption in quotes") : QString();
    args.end();
    return expectationStatement([=](Executor& e) {
        const rt::MenuItem* item = rt::Registry::instance().menuItem(name);
        const QString wanted =
            QStringLiteral("menu %1 %2").arg(name, caption.isNull() ? what : what + u' ' + sim::Trace::quote(caption));
        if (!item) e.fail(wanted, QStringLiteral("no menu item of that name"));
        if (what == QLatin1String("caption")) {
            // The scenario's caption passes through scenarioCaption and the item's caption through
            // shownCaption before the pattern match.
            if (!matchesPattern(scenarioCaption(caption), shownCaption(item->caption)))
                e.fail(wanted, sim::Trace::quote(shownCaption(item->caption)));
        } else if (item->enabled != (what == QLatin1String("enabled"))) {
            e.fail(wanted, item->enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        }
    });
}

Statement parseTrayExpectation(ArgReader& args) {
    const QString picture = args.oneOf({"normal", "energysave", "none"});
    // The tip is optional. With nothing after the picture, any tip passes and only the picture is
    // compared.
    const std::optional<QString> tip =
        args.atEnd() ? std::nullopt : std::optional<QString>(args.string("the tip in quotes"));
    args.end();
    return expectationStatement([=](Executor& e) {
        const sim::TrayState state = e.machine().trayState();
        // When no icon is present it reads as none, whatever its picture; any picture other than
        // Normal reads as energysave.
        const QString seenPicture = !state.present                                   ? QStringLiteral("none")
                                    : state.picture == platform::TrayPicture::Normal ? QStringLiteral("normal")
                                                                                     : QStringLiteral("energysave");
        const QString seen = state.present ? seenPicture + u' ' + sim::Trace::quote(state.tip) : seenPicture;
        if (seenPicture != picture || (tip && !matchesPattern(*tip, state.tip)))
            e.fail(QStringLiteral("tray ") + picture + (tip ? u' ' + sim::Trace::quote(*tip) : QString()), seen);
    });
}

Statement parseDbExpectation(ArgReader& args) {
    const QString table = args.word("a table name");
    const QString column = args.word("a column name");
    DbValue value;
    std::optional<QString> password;
    // The value has four forms: hash-of with a password, a quoted string, null, or a bare word
    // that must parse as a number. A word that does not parse fails at that word.
    if (args.takeWord("hash-of")) {
        password = args.string("the password in quotes");
    } else if (args.nextIsString()) {
        value = DbValue{DbValue::Kind::String, args.string("")};
    } else if (args.takeWord("null")) {
        value = DbValue{DbValue::Kind::Null, QString()};
    } else {
        const QString number = args.word("a string, a number, null or hash-of");
        bool ok = false;
        number.toDouble(&ok);
        if (!ok) args.failPrevious(QStringLiteral("a string, a number, null or hash-of"));
        value = DbValue{DbValue::Kind::Number, number};
    }
    // The row defaults to 1, and row 1 is left out of the failure text.
    const int row = args.optionalRow();
    args.end();
    return expectationStatement([=](Executor& e) {
        const QVariant stored = ScenarioDatabase(e).read(table, column, row);
        const QString where = QStringLiteral("db %1 %2 ").arg(table, column);
        const QString rowText = row == 1 ? QString() : QStringLiteral(" row %1").arg(row);
        if (password) {
            const QString text = stored.toString();
            // hash-of passes only when the stored value is not null, has the form of a password
            // hash and matches the given password.
            if (stored.isNull() || !store::isPasswordHash(text) || !store::passwordMatches(text, *password))
                e.fail(where + QStringLiteral("hash-of ") + sim::Trace::quote(*password) + rowText, DbValue::describe(stored));
        } else if (!value.matches(stored)) {
            e.fail(where + value.written() + rowText, DbValue::describe(stored));
        }
    });
}

Statement parseFileExpectation(ArgReader& args) {
    const QString path = drivePath(args, "the file's path in quotes");
    const QString wantedPath = QStringLiteral("file ") + sim::Trace::quote(path);
    if (args.takeWord("exists") || args.takeWord("missing")) {
        // The word just taken is read again by its position, because takeWord only tells that one
        // of the two was present.
        const bool exists = args.source().tokens[args.position() - 1].text == QLatin1String("exists");
        args.end();
        return expectationStatement([=](Executor& e) {
            if (QFileInfo::exists(e.hostPath(path)) != exists)
                e.fail(wantedPath + (exists ? QStringLiteral(" exists") : QStringLiteral(" missing")),
                       exists ? QStringLiteral("it is missing") : QStringLiteral("it exists"));
        });
    }
    const bool contains = args.takeWord("contains");
    QStringList lines;
    // Without contains, several quoted strings may follow and are joined with CR LF into one
    // pattern for the whole file; with contains only one string is read.
    lines << args.string("the content in quotes, exists, missing or contains");
    while (!contains && args.nextIsString()) lines << args.string("");
    args.end();
    const QString pattern = lines.join(QLatin1String("\r\n"));
    return expectationStatement([=](Executor& e) {
        QFile file(e.hostPath(path));
        const QString wanted =
            wantedPath + (contains ? QStringLiteral(" contains ") : QStringLiteral(" ")) + sim::Trace::quote(pattern);
        // A file that cannot be opened is reported as missing.
        if (!file.open(QIODevice::ReadOnly)) e.fail(wanted, QStringLiteral("it is missing"));
        const QString content = QString::fromUtf8(file.readAll());
        // A whole-file match also accepts one trailing CR LF: the strings "a" and "b" match a file
        // holding a, CR LF, b, with or without a final CR LF.
        const bool ok =
            contains ? containsPattern(pattern, content)
                     : matchesPattern(pattern, content) || matchesPattern(pattern + QStringLiteral("\r\n"), content);
        if (!ok) e.fail(wanted, sim::Trace::quote(content));
    });
}

}  // namespace

std::optional<Statement> parseExpectation(const SourceLine& source) {
    // Gives nothing for a line that does not start with expect.
    if (!source.tokens.front().isWord(QLatin1String("expect"))) return std::nullopt;
    ArgReader args(source, 1);
    // A quoted string right after expect is a pattern for the next trace line.
    if (args.nextIsString()) {
        const QString pattern = args.string("");
        args.end();
        return expectTraceLine(pattern, sim::Trace::quote(pattern));
    }
    const QString kind = args.word("what to expect");
    if (kind == QLatin1String("log") || kind == QLatin1String("process") || kind == QLatin1String("no") ||
        kind == QLatin1String("count"))
        return parseTraceExpectation(kind, args);
    if (kind == QLatin1String("running") || kind == QLatin1String("ended")) {
        args.end();
        const bool running = kind == QLatin1String("running");
        return expectationStatement([running](Executor& e) {
            const QString seen = !e.started() ? QStringLiteral("no program was started")
                                 : e.ended()  ? QStringLiteral("it has ended")
                                              : QStringLiteral("it is running");
            // expect ended passes on the end alone; expect running also needs a program to have
            // been started.
            if (running ? (!e.started() || e.ended()) : !e.ended())
                e.fail(running ? QStringLiteral("the program running") : QStringLiteral("the program ended"), seen);
        });
    }
    if (kind == QLatin1String("var")) return parseVar(args);
    if (kind == QLatin1String("timer")) return parseTimer(args);
    if (kind == QLatin1String("menu")) return parseMenu(args);
    if (kind == QLatin1String("tray")) return parseTrayExpectation(args);
    if (kind == QLatin1String("db")) return parseDbExpectation(args);
    if (kind == QLatin1String("file")) return parseFileExpectation(args);
    // A word with a dot names FORM.CONTROL, and any other word names a form. Their statements are
    // marked as expectations here, which scheduleAt uses to track an `at` expectation until it
    // runs.
    Statement statement = kind.contains(u'.') ? parseControlExpectation(kind, args) : parseFormExpectation(kind, args);
    statement.expectation = true;
    return statement;
}

}  // namespace scenario
