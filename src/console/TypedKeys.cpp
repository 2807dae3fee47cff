#include "console/TypedKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace console {

namespace {
constexpr int kBackspaceCode = 8;
constexpr int kEscapeCode = 27;
constexpr int kFirstPrintable = 32;
constexpr int kDeleteCode = 127;
}  // namespace

int typedCharacter(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return kTabCode;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kEnterCode;
        case Qt::Key_Backspace:
            return kBackspaceCode;
        case Qt::Key_Escape:
            return kEscapeCode;
        default:
            break;
    }
    const QString text = event->text();
    return text.isEmpty() ? 0 : text.front().unicode();
}

bool typeUpperCase(QLineEdit* box, const QKeyEvent* event) {
    const int code = typedCharacter(event);
    if (code < kFirstPrintable || code == kDeleteCode) return false;
    QString upper = event->text();
    // Character by character, so that each key still types one character.
    for (QChar& character : upper) character = character.toUpper();
    box->insert(upper);
    return true;
}

}  // namespace console
