/*
 * Implements ArgReader, which walks the tokens of one SourceLine using the index m_next. Each
 * reader checks the next token's kind and text before it consumes anything. On refusal it throws a
 * ParseError that quotes the whole line, what was expected, and the token seen there. Callers read
 * the arguments in order and finish with end(), so leftover tokens are refused.
 */
#include "ArgReader.h"

#include "Duration.h"

#include <QStringList>
#include <limits>

namespace scenario {

// An index past the last token is reported as "the end of the line". For example: cannot parse
// "spin Main.Up sideways": expected up|down; seen "sideways".
void ArgReader::failAt(int index, const QString& wanted) const {
    const QString seen = index >= m_source.tokens.size() ? QStringLiteral("the end of the line")
                                                         : QStringLiteral("\"%1\"").arg(m_source.tokens[index].text);
    throw ParseError{m_source.line,
                     QStringLiteral("cannot parse \"%1\": expected %2; seen %3").arg(m_source.text, wanted, seen)};
}

const Token& ArgReader::take(const char* what) {
    if (atEnd()) fail(QLatin1String(what));
    return m_source.tokens[m_next++];
}

QString ArgReader::word(const char* what) {
    if (atEnd() || peek()->kind != Token::Kind::Word) fail(QLatin1String(what));
    return take(what).text;
}

QString ArgReader::string(const char* what) {
    if (!nextIsString()) fail(QLatin1String(what));
    return take(what).text;
}

// Takes the next token whatever its kind and fails only at the end of the line.
QString ArgReader::text(const char* what) { return take(what).text; }

// m_next moves forward only after the value is accepted, so a refused token is still the next one
// when the failure is raised.
qint64 ArgReader::integer(const char* what) {
    if (atEnd() || peek()->kind != Token::Kind::Word) fail(QLatin1String(what));
    bool ok = false;
    const qint64 value = peek()->text.toLongLong(&ok);
    if (!ok) fail(QLatin1String(what));
    ++m_next;
    return value;
}

// The expectation names the range. For example, "a number of steps from 1 to 10000" is the message
// for "0" or "abc".
qint64 ArgReader::integerIn(const char* what, qint64 min, qint64 max) {
    const QString wanted = QStringLiteral("%1 from %2 to %3").arg(QLatin1String(what)).arg(min).arg(max);
    if (atEnd() || peek()->kind != Token::Kind::Word) fail(wanted);
    bool ok = false;
    const qint64 value = peek()->text.toLongLong(&ok);
    if (!ok || value < min || value > max) fail(wanted);
    ++m_next;
    return value;
}

double ArgReader::real(const char* what) {
    if (atEnd() || peek()->kind != Token::Kind::Word) fail(QLatin1String(what));
    bool ok = false;
    const double value = peek()->text.toDouble(&ok);
    if (!ok) fail(QLatin1String(what));
    ++m_next;
    return value;
}

qint64 ArgReader::duration_ms(const char* what) {
    if (atEnd() || peek()->kind != Token::Kind::Word) fail(QLatin1String(what));
    const std::optional<qint64> d = parseDuration_ms(peek()->text);
    if (!d) fail(QStringLiteral("%1 of at most %2").arg(QLatin1String(what), kLongestDurationText));
    ++m_next;
    return *d;
}

// On refusal the expectation lists the allowed words joined by "|", for example
// "stop|pause|continue|start".
QString ArgReader::oneOf(std::initializer_list<const char*> words) {
    QStringList names;
    for (const char* w : words) names << QLatin1String(w);
    if (!atEnd() && peek()->kind == Token::Kind::Word && names.contains(peek()->text)) return take("").text;
    fail(names.join(QLatin1String("|")));
}

// Without the word "row" the result is row 1. With it, the number must be at least 1.
int ArgReader::optionalRow() {
    if (!takeWord("row")) return 1;
    return int(integerIn("a row number", 1, std::numeric_limits<int>::max()));
}

// Consumes the word only when it matches. Otherwise nothing is taken and the method returns false.
bool ArgReader::takeWord(const char* word) {
    if (atEnd() || !peek()->isWord(QLatin1String(word))) return false;
    ++m_next;
    return true;
}

bool ArgReader::nextIsString() const { return !atEnd() && peek()->kind == Token::Kind::String; }

// Refuses any token left on the line.
void ArgReader::end() {
    if (!atEnd()) fail(QStringLiteral("the end of the line"));
}

}  // namespace scenario
