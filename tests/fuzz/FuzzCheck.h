#pragma once
// What every fuzz target shares: a property that does not hold stops the run with the values that
// broke it, so that libFuzzer keeps the input as a crash and the corpus replay fails its test; and
// the input seen as the texts a reader may be handed.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Control characters and everything outside ASCII as escapes, so that the message shows the input.
inline QByteArray shown(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += char(c.unicode());
        else
            out += QByteArray("\\u") + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}

inline QByteArray shown(const QStringList& list) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < list.size(); ++i) out += (i ? ", \"" : "\"") + shown(list.at(i)) + '"';
    return out + ']';
}

[[noreturn]] inline void fail(const char* file, int line, const char* property, const QByteArray& detail) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n%s\n", file, line, property, detail.constData());
    std::abort();
}

// The input as a reader receives text: bytes decoded as UTF-8 (invalid sequences become U+FFFD),
// and the same bytes as UTF-16 code units, which may hold lone surrogates as a Windows string can.
inline QStringList textsOf(const uint8_t* data, size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < utf16.size(); ++i) utf16[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    return {QString::fromUtf8(bytes, qsizetype(size)), utf16};
}

// Takes numbers and texts from the front of an input, for targets whose input has several parts.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    // A number in [low, high] from the next two bytes (0 when the input has run out).
    int number(int low, int high) {
        unsigned value = 0;
        for (int i = 0; i < 2; ++i) value = (value << 8) | (atEnd() ? 0u : m_data[m_pos++]);
        return low + int(value % unsigned(high - low + 1));
    }
    // The bytes up to the next line feed (which is taken but not returned).
    QByteArray line() {
        const size_t start = m_pos;
        while (m_pos < m_size && m_data[m_pos] != '\n') ++m_pos;
        const QByteArray result(reinterpret_cast<const char*>(m_data + start), qsizetype(m_pos - start));
        if (m_pos < m_size) ++m_pos;
        return result;
    }
    QByteArray rest() {
        const QByteArray result(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return result;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace fuzz

// Stops the run when the property does not hold; the detail (a QByteArray) says with which values.
#define FUZZ_REQUIRE(property, detail)                                          \
    do {                                                                        \
        if (!(property)) ::fuzz::fail(__FILE__, __LINE__, #property, (detail)); \
    } while (false)
