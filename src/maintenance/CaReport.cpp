/*
 * Splits console blocks into report fields, keeping the unfinished last line in m_waiting between
 * calls.
 */
#include "maintenance/CaReport.h"

#include <algorithm>

namespace maintenance {

namespace {
// toLatin1 turns characters outside Latin-1 into '?'.
QByteArray field(const QString& text) { return '"' + text.toLatin1() + "\"\r\n"; }
bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }
}  // namespace

QByteArray CaReportFields::next(const QString& block) {
    if (block.isEmpty()) {
        const QString rest = m_waiting;
        m_waiting.clear();
        m_lineChars = 0;
        return field(rest);
    }
    qsizetype lineEnd = -1;  // in m_waiting
    for (qsizetype from = 0; from < block.size();) {
        const qsizetype to = std::find_if(block.begin() + from, block.end(), isLineBreak) - block.begin();
        // Each line is clipped to kCaReportLineChars characters, its break not counted. With
        // nothing waiting, the block "ab\ncd" yields the field "ab\n" in quotes and leaves "cd"
        // waiting.
        const qsizetype kept = std::min(to - from, kCaReportLineChars - m_lineChars);
        m_waiting += QStringView(block).sliced(from, kept);
        m_lineChars += kept;
        if (to == block.size()) break;
        lineEnd = m_waiting.size();
        m_waiting += block[to];
        m_lineChars = 0;
        from = to + 1;
    }
    if (lineEnd < 0) return {};
    const QString lines = m_waiting.left(lineEnd + 1);
    m_waiting.remove(0, lineEnd + 1);
    return field(lines);
}

}  // namespace maintenance
