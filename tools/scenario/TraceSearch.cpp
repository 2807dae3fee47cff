/*
 * Searches the trace's lines with matchesPattern: find and findProcess scan forward from a cursor
 * index and return the first match, count counts matches over all lines, and describe renders the
 * lines after a cursor for a failure message. A process line must read process "CMD" style N,
 * optionally followed by failed, and only its unquoted command is matched against the pattern.
 */
#include "TraceSearch.h"

#include "Pattern.h"

namespace scenario {

namespace {

constexpr qsizetype kLinesShown = 8;

// The text of a quoted part at the start of rest, undoubled; the rest after it in *after.
std::optional<QString> unquote(const QString& rest, QString* after) {
    if (!rest.startsWith(u'"')) return std::nullopt;
    QString text;
    for (qsizetype i = 1; i < rest.size(); ++i) {
        if (rest[i] != u'"') {
            text += rest[i];
        } else if (i + 1 < rest.size() && rest[i + 1] == u'"') {
            text += u'"';
            ++i;
        } else {
            *after = rest.mid(i + 1);
            return text;
        }
    }
    return std::nullopt;
}

// Accepts " style 3" and " style 3 failed"; the text after " style " must parse as an int, so "
// style" or " style x" is refused.
bool isStyleTail(const QString& tail) {
    QString rest = tail;
    if (rest.endsWith(QLatin1String(" failed"))) rest.chop(7);
    if (!rest.startsWith(QLatin1String(" style "))) return false;
    bool ok = false;
    rest.mid(7).toInt(&ok);
    return ok;
}

}  // namespace

std::optional<qsizetype> TraceSearch::find(const QStringList& lines, qsizetype from, const QString& pattern) {
    for (qsizetype i = from; i < lines.size(); ++i)
        if (matchesPattern(pattern, lines[i])) return i;
    return std::nullopt;
}

bool TraceSearch::isProcessLine(const QString& line, const QString& commandPattern) {
    const QLatin1String prefix("process ");
    if (!line.startsWith(prefix)) return false;
    QString tail;
    const std::optional<QString> command = unquote(line.mid(prefix.size()), &tail);
    return command && isStyleTail(tail) && matchesPattern(commandPattern, *command);
}

std::optional<qsizetype> TraceSearch::findProcess(const QStringList& lines, qsizetype from,
                                                  const QString& commandPattern) {
    for (qsizetype i = from; i < lines.size(); ++i)
        if (isProcessLine(lines[i], commandPattern)) return i;
    return std::nullopt;
}

qsizetype TraceSearch::count(const QStringList& lines, const QString& pattern) {
    qsizetype n = 0;
    for (const QString& line : lines)
        if (matchesPattern(pattern, line)) ++n;
    return n;
}

QString TraceSearch::describe(const QStringList& lines, qsizetype from) {
    if (from >= lines.size()) return QStringLiteral("no trace line since the last match");
    QStringList shown;
    const qsizetype first = std::max(from, lines.size() - kLinesShown);
    for (qsizetype i = first; i < lines.size(); ++i) shown << lines[i];
    QString text = QStringLiteral("since the last match: ");
    if (first > from) text += QStringLiteral("(%1 lines, the last %2) ").arg(lines.size() - from).arg(kLinesShown);
    return text + shown.join(QLatin1String(" | "));
}

}  // namespace scenario
