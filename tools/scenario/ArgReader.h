#pragma once
// Reads a statement's tokens in order; every mismatch throws the ParseError that names what the
// runner wanted there.

#include "Lexer.h"

#include <initializer_list>
#include <optional>

namespace scenario {

class ArgReader {
public:
    explicit ArgReader(const SourceLine& source, int first = 0) : m_source(source), m_next(first) {}

    const SourceLine& source() const { return m_source; }
    bool atEnd() const { return m_next >= m_source.tokens.size(); }
    const Token* peek() const { return atEnd() ? nullptr : &m_source.tokens[m_next]; }
    int position() const { return m_next; }

    QString word(const char* what);
    QString string(const char* what);
    // A string or a bare word, as the text it stands for.
    QString text(const char* what);
    qint64 integer(const char* what);
    // A whole number from min to max; one outside (or too long for any) fails with the range.
    qint64 integerIn(const char* what, qint64 min, qint64 max);
    double real(const char* what);
    // A duration up to the longest one a scenario may write (see Duration.h).
    qint64 duration_ms(const char* what);
    // One of the given words; the chosen one is returned.
    QString oneOf(std::initializer_list<const char*> words);
    bool takeWord(const char* word);
    // An optional `row N`: the row number, 1 when the words are absent.
    int optionalRow();
    bool nextIsString() const;
    // Nothing may follow.
    void end();

    [[noreturn]] void fail(const QString& wanted) const { failAt(m_next, wanted); }
    // For a token that was read but then found wrong.
    [[noreturn]] void failPrevious(const QString& wanted) const { failAt(m_next - 1, wanted); }

private:
    [[noreturn]] void failAt(int index, const QString& wanted) const;
    const Token& take(const char* what);

    const SourceLine& m_source;
    int m_next = 0;
};

}  // namespace scenario
