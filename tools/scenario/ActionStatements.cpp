// The actions: starting a program, letting time pass, and what the user and the service control
// manager do to the running program.

#include "ArgReader.h"
#include "ControlAccess.h"
#include "Executor.h"
#include "Parser.h"
#include "Pattern.h"
#include "Placeholders.h"
#include "UserInput.h"

#include "platform/Processes.h"
#include "platform/Tray.h"
#include "platform/sim/Machine.h"
#include "runtime/Form.h"
#include "runtime/Menu.h"
#include "runtime/VirtualRuntime.h"

#include <limits>

namespace scenario {

namespace {

// More presses of a spinner's arrow than any spinner has steps.
constexpr qint64 kMostSpinSteps = 10000;

// Requires a dot with something on each side. "Main.Text1" passes, while ".Text1", "Main." and
// "Main" fail. The whole word is returned, so a second dot is not checked here.
QString controlTarget(ArgReader& args) {
    const QString target = args.word("FORM.CONTROL");
    const qsizetype dot = target.indexOf(u'.');
    if (dot <= 0 || dot == target.size() - 1) args.failPrevious(QStringLiteral("FORM.CONTROL"));
    return target;
}

// Compares the caption converted by scenarioCaption with each visible, non-separator item's shown
// caption, in menu order, and takes the first match. The menu is closed before onClick runs. When
// nothing matches, the failure lists every caption that was compared.
void chooseMenuItem(Executor& e, const QString& caption) {
    rt::Menu* menu = e.machine().openMenu();
    if (!menu)
        e.fail(QStringLiteral("an open pop-up menu with \"%1\"").arg(caption), QStringLiteral("no menu is open"));
    const QString wanted = scenarioCaption(caption);
    QStringList shown;
    for (const auto& item : menu->items) {
        if (item->isSeparator() || !item->visible) continue;
        shown << shownCaption(item->caption);
        if (shown.back() != wanted) continue;
        if (!item->enabled)
            e.fail(QStringLiteral("menu item \"%1\" enabled").arg(wanted), QStringLiteral("it is disabled"));
        e.machine().closeMenu();
        if (item->onClick) item->onClick();
        return;
    }
    e.fail(QStringLiteral("a menu item \"%1\"").arg(wanted),
           QStringLiteral("the items \"%1\"").arg(shown.join(QLatin1String("\", \""))));
}

// trayPress returns false when the running program has no tray icon, and that is reported as a
// failure.
void pressTray(Executor& e, int mouseMessage) {
    e.requireRunning(QStringLiteral("a press on the tray icon"));
    if (!e.machine().trayPress(mouseMessage))
        e.fail(QStringLiteral("a tray icon to press"), QStringLiteral("there is no tray icon"));
}

// When the rest of the line is exactly one quoted string, it becomes the arguments as written.
// Otherwise the raw line text from the first remaining token's column is trimmed and its
// placeholders are expanded, so quoting and spacing are kept.
Statement parseStart(ArgReader& args) {
    // "start hidden sollary ...": in a hidden window, as the maintenance starts the update programs.
    QString name = args.word("a program name");
    int windowStyle = platform::StyleNormalFocus;
    if (name == QLatin1String("hidden")) {
        windowStyle = platform::StyleHidden;
        name = args.word("a program name");
    }
    QString arguments;
    if (!args.atEnd()) {
        const SourceLine& source = args.source();
        const Token& first = *args.peek();
        // The quoted form applies only when that string is the line's last token. Something like
        // "a" b takes the raw-text path instead.
        if (first.kind == Token::Kind::String && args.position() == source.tokens.size() - 1)
            arguments = first.text;
        else
            arguments = expandPlaceholders(source.text.mid(first.column).trimmed());
    }
    return actionStatement(
        [name, arguments, windowStyle](Executor& e) { e.startProgram(name, arguments, windowStyle); });
}

// A quoted caption means a right press followed by choosing that item from the menu it opens.
// Otherwise the line needs left or right.
Statement parseTray(ArgReader& args) {
    if (args.nextIsString()) {
        const QString caption = args.string("");
        args.end();
        return inputStatement([caption](Executor& e) {
            pressTray(e, platform::kRightButtonDown);
            chooseMenuItem(e, caption);
        });
    }
    const bool left = args.oneOf({"left", "right"}) == QLatin1String("left");
    args.end();
    return inputStatement(
        [left](Executor& e) { pressTray(e, left ? platform::kLeftButtonDown : platform::kRightButtonDown); });
}

// Only the target text is kept while parsing. The control is looked up when the statement runs, so
// a form opened by an earlier step can be found.
Statement parseClick(ArgReader& args) {
    const QString target = controlTarget(args);
    if (args.takeWord("row")) {
        // Rows start at 0 here.
        const int row = int(args.integerIn("a row number", 0, std::numeric_limits<int>::max()));
        args.end();
        return inputStatement([=](Executor& e) {
            e.requireRunning(QStringLiteral("a click"));
            UserInput::clickRow(e, ControlAccess::control(e, target), target, row);
        });
    }
    if (args.takeWord("tab")) {
        const QString caption = args.string("the tab's caption");
        args.end();
        return inputStatement([=](Executor& e) {
            e.requireRunning(QStringLiteral("a click"));
            UserInput::clickTab(e, ControlAccess::control(e, target), target, caption);
        });
    }
    args.end();
    return inputStatement([=](Executor& e) {
        e.requireRunning(QStringLiteral("a click"));
        UserInput::click(e, ControlAccess::control(e, target), target);
    });
}

// Takes either one quoted character or one of the named keys.
Statement parseKey(ArgReader& args) {
    const QString target = controlTarget(args);
    if (args.nextIsString()) {
        const QString text = args.string("");
        // toUcs4 counts code points, so a character outside the Basic Multilingual Plane counts as
        // one.
        if (text.toUcs4().size() != 1 || UserInput::untypable(text))
            args.failPrevious(QStringLiteral("one character a key types, in quotes"));
        args.end();
        return inputStatement([=](Executor& e) {
            e.requireRunning(QStringLiteral("a key press"));
            UserInput::type(e, ControlAccess::control(e, target), target, text);
        });
    }
    const QString name = args.oneOf({"enter", "tab", "escape", "down", "up"});
    args.end();
    // Enter stays the default, which covers "enter", since oneOf allows only the five listed
    // words.
    NamedKey key = NamedKey::Enter;
    if (name == QLatin1String("tab")) key = NamedKey::Tab;
    if (name == QLatin1String("escape")) key = NamedKey::Escape;
    if (name == QLatin1String("down")) key = NamedKey::Down;
    if (name == QLatin1String("up")) key = NamedKey::Up;
    return inputStatement([=](Executor& e) {
        e.requireRunning(QStringLiteral("a key press"));
        UserInput::key(e, ControlAccess::control(e, target), target, key);
    });
}

// Stop stays the default, which covers "stop".
Statement parseServiceRequest(ArgReader& args) {
    const QString request = args.oneOf({"stop", "pause", "continue", "start"});
    args.end();
    sim::ServiceRequest kind = sim::ServiceRequest::Stop;
    if (request == QLatin1String("pause")) kind = sim::ServiceRequest::Pause;
    if (request == QLatin1String("continue")) kind = sim::ServiceRequest::Continue;
    if (request == QLatin1String("start")) kind = sim::ServiceRequest::Start;
    return actionStatement([kind](Executor& e) { e.machine().serviceRequest(kind); });
}

}  // namespace

// The reader starts after the verb. The second token is looked at, without being consumed, so some
// verbs can leave their line to another statement form.
std::optional<Statement> parseActionStatement(const SourceLine& source) {
    ArgReader args(source, 1);
    const QString verb = source.tokens.front().text;
    const Token* second = args.peek();
    if (verb == QLatin1String("start")) return parseStart(args);
    if (verb == QLatin1String("run")) {
        // Advances the runtime's clock by d_ms. There is no requireRunning here, so time can pass
        // with no program running.
        const qint64 d_ms = args.duration_ms("a duration");
        args.end();
        return actionStatement([d_ms](Executor& e) { e.runtime().advance(d_ms); });
    }
    // "tray yes" and "tray no" are not taken here and reach the std::nullopt at the end.
    if (verb == QLatin1String("tray") &&
        !(second && (second->isWord(QLatin1String("yes")) || second->isWord(QLatin1String("no")))))
        return parseTray(args);
    if (verb == QLatin1String("menu")) {
        const QString caption = args.string("the item's caption");
        args.end();
        return inputStatement([caption](Executor& e) {
            e.requireRunning(QStringLiteral("a menu choice"));
            chooseMenuItem(e, caption);
        });
    }
    if (verb == QLatin1String("click")) return parseClick(args);
    // All three verbs take a target and a quoted text. Only type checks the text can be typed, and
    // the tab is allowed.
    if (verb == QLatin1String("select") || verb == QLatin1String("type") || verb == QLatin1String("paste")) {
        const QString target = controlTarget(args);
        const QString text =
            args.string(verb == QLatin1String("select") ? "the entry in quotes" : "the text in quotes");
        if (verb == QLatin1String("type") && UserInput::untypable(text))
            args.failPrevious(QStringLiteral("text that keys type (no control character but the tab)"));
        args.end();
        if (verb == QLatin1String("select"))
            return inputStatement([=](Executor& e) {
                e.requireRunning(QStringLiteral("a choice"));
                UserInput::select(e, ControlAccess::control(e, target), target, text);
            });
        if (verb == QLatin1String("paste"))
            return inputStatement([=](Executor& e) {
                e.requireRunning(QStringLiteral("a paste"));
                UserInput::paste(e, ControlAccess::control(e, target), target, text);
            });
        return inputStatement([=](Executor& e) {
            e.requireRunning(QStringLiteral("typing"));
            UserInput::type(e, ControlAccess::control(e, target), target, text);
        });
    }
    // "key space" is not taken here.
    if (verb == QLatin1String("key") && !(second && second->isWord(QLatin1String("space")))) return parseKey(args);
    if (verb == QLatin1String("spin")) {
        const QString target = controlTarget(args);
        const bool up = args.oneOf({"up", "down"}) == QLatin1String("up");
        // With no number the spin is one step. Otherwise it must be from 1 to kMostSpinSteps.
        const int steps = args.atEnd() ? 1 : int(args.integerIn("a number of steps", 1, kMostSpinSteps));
        args.end();
        return inputStatement([=](Executor& e) {
            e.requireRunning(QStringLiteral("a spin"));
            UserInput::spin(e, ControlAccess::control(e, target), target, up, steps);
        });
    }
    if (verb == QLatin1String("drag")) {
        const QString target = controlTarget(args);
        // Any int is accepted, including negative positions.
        const int position =
            int(args.integerIn("a position", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        args.end();
        return inputStatement([=](Executor& e) {
            e.requireRunning(QStringLiteral("a drag"));
            UserInput::drag(e, ControlAccess::control(e, target), target, position);
        });
    }
    if (verb == QLatin1String("close")) {
        const QString form = args.word("a form name");
        args.end();
        return inputStatement([form](Executor& e) {
            e.requireRunning(QStringLiteral("closing a window"));
            ControlAccess::form(e, form)->close();
        });
    }
    // Only a word after "service" is a request. Any other token leaves the line unclaimed.
    if (verb == QLatin1String("service") && second && second->kind == Token::Kind::Word)
        return parseServiceRequest(args);
    if (verb == QLatin1String("answer")) {
        const QString answer = args.oneOf({"yes", "no", "ok"});
        args.end();
        // "ok" is the only word left after yes and no, so it needs no test of its own.
        const rt::Answer queued = answer == QLatin1String("yes")  ? rt::Answer::Yes
                                  : answer == QLatin1String("no") ? rt::Answer::No
                                                                  : rt::Answer::Ok;
        return actionStatement([queued](Executor& e) { e.queueAnswer(queued); });
    }
    // Means the line is not an action statement this function recognises.
    return std::nullopt;
}

}  // namespace scenario
