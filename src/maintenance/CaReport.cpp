#include "maintenance/CaReport.h"

#include <algorithm>

namespace maintenance {

namespace {
QByteArray field(const QString& text) { return '"' + text.toLatin1() + "\"\r\n"; }
}  // namespace

QByteArray CaReportFields::next(const QString& block) {
    m_waiting += block;
    if (block.isEmpty()) {
        const QString rest = m_waiting;
        m_waiting.clear();
        return field(rest);
    }
    const qsizetype lineEnd = std::max(m_waiting.lastIndexOf(u'\n'), m_waiting.lastIndexOf(u'\r'));
    if (lineEnd < 0) return {};
    const QString lines = m_waiting.left(lineEnd + 1);
    m_waiting.remove(0, lineEnd + 1);
    return field(lines);
}

}  // namespace maintenance
