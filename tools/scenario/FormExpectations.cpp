/*
 * Turns the arguments of `expect FORM ...` and `expect FORM.CONTROL ...` into statements that are
 * checked later against the live forms. Each parser reads and validates all of its arguments with
 * ArgReader up front, then captures them by value in a lambda handed to expectationStatement, so
 * no form is touched until the Executor runs it. At run time the form or control is found through
 * ControlAccess and the seen value is compared with the wanted one. A mismatch goes to
 * Executor::fail as the expected description followed by what was seen. Text comparisons go
 * through matchesPattern, so `*` wildcards apply.
 */
#include "FormExpectations.h"

#include "ControlAccess.h"
#include "Executor.h"
#include "Pattern.h"

#include "platform/sim/Trace.h"
#include "runtime/Form.h"
#include "runtime/Registry.h"

#include <QFont>
#include <QWidget>
#include <limits>

namespace scenario {

namespace {

// Writes a flag in the same yes/no words the scenario uses, so a failure reads like the line that
// was written.
QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

template <typename T>
T have(Executor& e, const std::optional<T>& value, const QString& target, const char* property) {
    if (!value)
        e.fail(QStringLiteral("%1 to have a %2").arg(target, QLatin1String(property)),
               QStringLiteral("a control without one"));
    return *value;
}

// Any property word other than value, min or max falls through to the row count, which is how
// "rows" is served.
int number(Executor& e, const QWidget* control, const QString& target, const QString& property) {
    if (property == QLatin1String("value")) return have(e, ControlAccess::value(control), target, "value");
    if (property == QLatin1String("min")) return have(e, ControlAccess::minimum(control), target, "minimum");
    if (property == QLatin1String("max")) return have(e, ControlAccess::maximum(control), target, "maximum");
    return have(e, ControlAccess::rows(control), target, "row count");
}

// Any word other than enabled, visible or strikeout is treated as focus. Enabled is judged
// relative to the form through isEnabledTo. Visible means not explicitly hidden, so a control on a
// hidden form can still count as visible.
bool flag(const rt::Form* form, const QWidget* control, const QString& property) {
    if (property == QLatin1String("enabled")) return control->isEnabledTo(form);
    if (property == QLatin1String("visible")) return !control->isHidden();
    if (property == QLatin1String("strikeout")) return control->font().strikeOut();
    return form->focusWidget() == control;
}

}  // namespace

// Caption is the only form check followed by a string, the four state words take nothing, and
// every other word takes one integer.
Statement parseFormExpectation(const QString& formName, ArgReader& args) {
    const QString what =
        args.oneOf({"loaded", "unloaded", "visible", "hidden", "top", "left", "width", "height", "opacity", "caption"});
    if (what == QLatin1String("caption")) {
        const QString caption = args.string("the caption in quotes");
        args.end();
        return expectationStatement([=](Executor& e) {
            const QString title = ControlAccess::form(e, formName)->windowTitle();
            if (!matchesPattern(caption, title))
                e.fail(QStringLiteral("%1 caption %2").arg(formName, sim::Trace::quote(caption)), sim::Trace::quote(title));
        });
    }
    if (what == QLatin1String("loaded") || what == QLatin1String("unloaded") || what == QLatin1String("visible") ||
        what == QLatin1String("hidden")) {
        args.end();
        return expectationStatement([=](Executor& e) {
            const rt::FormSlot& slot = ControlAccess::slot(e, formName);
            // The slot's callbacks are only called when set: a slot without isLoaded counts as
            // unloaded, and one without a form counts as not visible.
            const bool loaded = slot.isLoaded && slot.isLoaded();
            const rt::Form* form = slot.form ? slot.form() : nullptr;
            const bool visible = form && form->isVisible();
            // For `expect Main hidden` on a shown form, wanted is false and seen is true, so the
            // check fails and reports "visible".
            const bool wanted = what == QLatin1String("loaded") || what == QLatin1String("visible");
            const bool seen = (what == QLatin1String("loaded") || what == QLatin1String("unloaded")) ? loaded : visible;
            if (seen != wanted) {
                const QString state = what == QLatin1String("loaded") || what == QLatin1String("unloaded")
                                          ? (loaded ? QStringLiteral("loaded") : QStringLiteral("unloaded"))
                                          : (visible ? QStringLiteral("visible") : QStringLiteral("hidden"));
                e.fail(QStringLiteral("%1 %2").arg(formName, what), state);
            }
        });
    }
    const qint64 wanted = args.integer("a number");
    args.end();
    return expectationStatement([=](Executor& e) {
        const rt::Form* form = ControlAccess::form(e, formName);
        // Opacity is the starting value and survives only when the word is none of top, left,
        // width or height, that is, for "opacity".
        int seen = form->opacity();
        if (what == QLatin1String("top")) seen = form->topTw();
        if (what == QLatin1String("left")) seen = form->leftTw();
        if (what == QLatin1String("width")) seen = form->widthTw();
        if (what == QLatin1String("height")) seen = form->heightTw();
        if (seen != wanted) e.fail(QStringLiteral("%1 %2 %3").arg(formName, what).arg(wanted), QString::number(seen));
    });
}

Statement parseControlExpectation(const QString& target, ArgReader& args) {
    const QString what = args.oneOf({"text", "caption", "value", "enabled", "visible", "strikeout", "focus", "items",
                                     "rows", "cell", "min", "max"});
    // The form is the part of the target before the first dot, "Main" for "Main.Ok". The enabled
    // and focus checks need it.
    const QString formName = target.left(target.indexOf(u'.'));
    if (what == QLatin1String("text") || what == QLatin1String("caption")) {
        const QString pattern = args.string("the text in quotes");
        args.end();
        return expectationStatement([=](Executor& e) {
            const QWidget* control = ControlAccess::control(e, target);
            const ShownText shown = have(e, ControlAccess::text(control), target, "text");
            // When the control reports caption text, the pattern's "&&" becomes one "&" first, so
            // it compares with the caption as shown.
            if (!matchesPattern(shown.caption ? scenarioCaption(pattern) : pattern, shown.text))
                e.fail(QStringLiteral("%1 %2 %3").arg(target, what, sim::Trace::quote(pattern)), sim::Trace::quote(shown.text));
        });
    }
    if (what == QLatin1String("value") || what == QLatin1String("rows") || what == QLatin1String("min") ||
        what == QLatin1String("max")) {
        const qint64 wanted = args.integer("a number");
        args.end();
        return expectationStatement([=](Executor& e) {
            const int seen = number(e, ControlAccess::control(e, target), target, what);
            if (seen != wanted) e.fail(QStringLiteral("%1 %2 %3").arg(target, what).arg(wanted), QString::number(seen));
        });
    }
    if (what == QLatin1String("items")) {
        QStringList patterns;
        while (args.nextIsString()) patterns << args.string("");
        args.end();
        return expectationStatement([=](Executor& e) {
            const QWidget* control = ControlAccess::control(e, target);
            const QStringList items = have(e, ControlAccess::items(control), target, "list");
            const bool captions = ControlAccess::itemsAreCaptions(control);
            // The lists match only if they have equal length and each pattern matches the item at
            // the same index. Patterns "a*" "b" fit items "apple" "b" but not "b" "apple".
            bool same = items.size() == patterns.size();
            for (qsizetype i = 0; same && i < items.size(); ++i)
                same = matchesPattern(captions ? scenarioCaption(patterns[i]) : patterns[i], items[i]);
            auto list = [](const QStringList& texts) {
                QStringList parts;
                for (const QString& text : texts) parts << sim::Trace::quote(text);
                return parts.isEmpty() ? QStringLiteral("no items") : parts.join(u' ');
            };
            if (!same) e.fail(QStringLiteral("%1 items %2").arg(target, list(patterns)), list(items));
        });
    }
    if (what == QLatin1String("cell")) {
        // Row and column must be non-negative and fit an int, so the casts cannot truncate.
        const int row = int(args.integerIn("a row", 0, std::numeric_limits<int>::max()));
        const int column = int(args.integerIn("a column", 0, std::numeric_limits<int>::max()));
        const QString pattern = args.string("the text in quotes");
        args.end();
        return expectationStatement([=](Executor& e) {
            const QWidget* control = ControlAccess::control(e, target);
            const QString wanted =
                QStringLiteral("%1 cell %2 %3 %4").arg(target).arg(row).arg(column).arg(sim::Trace::quote(pattern));
            const std::optional<QString> text = ControlAccess::cell(control, row, column);
            if (!text) e.fail(wanted, QStringLiteral("no such cell"));
            if (!matchesPattern(pattern, *text)) e.fail(wanted, sim::Trace::quote(*text));
        });
    }
    // The remaining words (enabled, visible, strikeout, focus) each take yes or no.
    const bool wanted = args.oneOf({"yes", "no"}) == QLatin1String("yes");
    args.end();
    return expectationStatement([=](Executor& e) {
        const rt::Form* form = ControlAccess::form(e, formName);
        const bool seen = flag(form, ControlAccess::control(e, target), what);
        if (seen != wanted) e.fail(QStringLiteral("%1 %2 %3").arg(target, what, yesNo(wanted)), yesNo(seen));
    });
}

}  // namespace scenario
