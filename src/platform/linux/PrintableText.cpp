/*
 * Copies a string, turning each control character into a visible escape.
 */
#include "platform/linux/PrintableText.h"

namespace linuxbackend {

QString printableText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) {
            shown += c;
        } else if (c == u'\n') {
            shown += QStringLiteral("\\n");
        } else if (c == u'\r') {
            shown += QStringLiteral("\\r");
        } else if (c == u'\t') {
            shown += QStringLiteral("\\t");
        } else {
            constexpr int kHex = 16;
            // Example: ESC (U+001B) becomes "\x1b"; the hex digits are lowercase and padded to
            // two.
            shown += QStringLiteral("\\x") + QString::number(c.unicode(), kHex).rightJustified(2, u'0');
        }
    }
    return shown;
}

}  // namespace linuxbackend
