#pragma once
// What a user does to a control, delivered as Qt delivers a user's input (mouse and key events),
// so that the program's own handlers run and a disabled control ignores it.

#include <QString>
#include <optional>

class QWidget;

namespace scenario {

class Executor;

enum class NamedKey { Enter, Tab, Escape, Down, Up };

class UserInput {
public:
    static void click(Executor& executor, QWidget* control, const QString& target);
    static void clickRow(Executor& executor, QWidget* control, const QString& target, int row);
    static void clickTab(Executor& executor, QWidget* control, const QString& target, const QString& caption);
    static void select(Executor& executor, QWidget* control, const QString& target, const QString& entry);
    // One key per character, any character a keyboard layout can give (letters beyond ASCII
    // included); of the control characters only the tab.
    static void type(Executor& executor, QWidget* control, const QString& target, const QString& text);
    // The first character of the text that no key types, if any.
    static std::optional<char32_t> untypable(const QString& text);
    // The control's whole text selected and replaced by pasted text, with the mouse: no key is pressed.
    static void paste(Executor& executor, QWidget* control, const QString& target, const QString& text);
    static void key(Executor& executor, QWidget* control, const QString& target, NamedKey key);
    // up: the arrow that lowers the value; down: the one that raises it.
    static void spin(Executor& executor, QWidget* control, const QString& target, bool up, int steps);
    static void drag(Executor& executor, QWidget* control, const QString& target, int position);
};

}  // namespace scenario
