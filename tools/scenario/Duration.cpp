/*
 * Parses a duration such as "1h30m" into milliseconds, adding up its parts one by one and refusing
 * any total beyond kLongestDuration_ms.
 */
#include "Duration.h"

namespace scenario {

std::optional<qint64> parseDuration_ms(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    qint64 total_ms = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype digitsStart = i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
        if (i == digitsStart) return std::nullopt;
        bool ok = false;
        const qint64 amount = text.mid(digitsStart, i - digitsStart).toLongLong(&ok);
        // An amount too large for qint64 fails here.
        if (!ok) return std::nullopt;
        qint64 unit_ms = 0;
        // "ms" is tested before "m", so "500ms" is not read as 500 minutes followed by a stray
        // "s".
        if (text.mid(i, 2) == u"ms") {
            unit_ms = 1;
            i += 2;
        } else if (i < text.size() && text[i] == u's') {
            unit_ms = 1000;
            ++i;
        } else if (i < text.size() && text[i] == u'm') {
            unit_ms = 60 * 1000;
            ++i;
        } else if (i < text.size() && text[i] == u'h') {
            unit_ms = 60 * 60 * 1000;
            ++i;
        } else {
            return std::nullopt;
        }
        // Tested before the arithmetic, which could otherwise overflow.
        if (amount > (kLongestDuration_ms - total_ms) / unit_ms) return std::nullopt;
        total_ms += amount * unit_ms;
    }
    // "1h30m" gives 3600000 + 1800000 = 5400000 ms.
    return total_ms;
}

}  // namespace scenario
