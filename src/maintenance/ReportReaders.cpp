#include "maintenance/ReportReaders.h"

#include <QByteArrayMatcher>
#include <algorithm>
#include <cstring>

namespace maintenance {

namespace {

// The cells of one hit line in the order the rule fills them, Virus then Path; a cell the line is
// too short for is nullopt, and no cell after it is cut.
struct Cells {
    std::optional<QString> virus;
    std::optional<QString> path;
    QString entry;
};

constexpr QByteArrayView kSophosMarker(">>> virus");
constexpr QByteArrayView kSophosFoundIn("found in file");
constexpr QByteArrayView kAvgMarker("virus identified");
constexpr QByteArrayView kCaMarker("infected with the ");
constexpr QByteArrayView kMcAfeeMarker("no action taken (clean failed because the detection isn't cleanable)");
constexpr QByteArrayView kDrive("c:\\");
constexpr qsizetype kSophosVirusFrom = 9;  // the 10th character

// The report's 8-bit code page: one character per byte.
QString text(QByteArrayView bytes) { return QString::fromLatin1(bytes.data(), bytes.size()); }

Cells sophosCells(QByteArrayView line, QByteArrayView lower, qsizetype) {
    Cells cells{{}, {}, text(line)};
    const qsizetype foundIn = lower.indexOf(kSophosFoundIn);
    if (foundIn < kSophosVirusFrom) return cells;
    cells.virus = text(line.sliced(kSophosVirusFrom, foundIn - kSophosVirusFrom));
    const qsizetype pathFrom = foundIn + kSophosFoundIn.size() + 1;
    if (pathFrom <= line.size()) cells.path = text(line.sliced(pathFrom));
    return cells;
}

Cells avgCells(QByteArrayView line, QByteArrayView, qsizetype at) {
    Cells cells{{}, {}, text(line)};
    const qsizetype virusFrom = at + kAvgMarker.size() + 1;
    if (virusFrom > line.size()) return cells;
    cells.virus = text(line.sliced(virusFrom));
    cells.path = text(line.first(at));
    return cells;
}

Cells caCells(QByteArrayView line, QByteArrayView, qsizetype at) {
    return Cells{text(line.sliced(at + kCaMarker.size())), text(line.first(at)), text(line)};
}

Cells mcAfeeCells(QByteArrayView line, QByteArrayView lower, qsizetype) {
    const qsizetype drive = lower.indexOf(kDrive);
    const QByteArrayView cut = drive < 0 ? line : line.sliced(drive);
    Cells cells{{}, {}, text(cut)};
    const qsizetype tab = cut.indexOf('\t');
    if (tab < 0) return cells;
    cells.virus = text(cut.sliced(tab + 1));
    cells.path = text(cut.first(tab));
    return cells;
}

struct ScannerRule {
    QByteArrayView marker;
    Cells (*cells)(QByteArrayView line, QByteArrayView lower, qsizetype marker);
};

ScannerRule rule(ReportScanner scanner) {
    switch (scanner) {
        case ReportScanner::Sophos:
            return {kSophosMarker, sophosCells};
        case ReportScanner::Avg:
            return {kAvgMarker, avgCells};
        case ReportScanner::Ca:
            return {kCaMarker, caCells};
        case ReportScanner::McAfee:
            break;
    }
    return {kMcAfeeMarker, mcAfeeCells};
}

bool isBreak(char c) { return c == '\r' || c == '\n'; }

// The first line break of a block, or its end; a block that is all one line is scanned quickly.
const char* firstBreak(const char* from, const char* to) {
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', size_t(to - from)));
    const char* end = lf ? lf : to;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', size_t(end - from)));
    return cr ? cr : end;
}

// The last line break of a block that has one.
const char* lastBreak(const char* from, const char* to) {
    const auto* lf = static_cast<const char*>(memrchr(from, '\n', size_t(to - from)));
    const char* begin = lf ? lf + 1 : from;
    const auto* cr = static_cast<const char*>(memrchr(begin, '\r', size_t(to - begin)));
    return cr ? cr : lf;
}

// Lower case for finding the ASCII marker phrases; every byte keeps its place. Eight bytes at a
// time: a report of a gigabyte is lower-cased as it is read.
void asciiLower(QByteArrayView text, QByteArray& lower) {
    lower.resize(text.size());
    const char* from = text.data();
    char* to = lower.data();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, from + i, 8);
        const quint64 low7 = word & 0x7f7f7f7f7f7f7f7fULL;
        const quint64 fromA = low7 + 0x3f3f3f3f3f3f3f3fULL;  // high bit set from 'A' on
        const quint64 pastZ = low7 + 0x2525252525252525ULL;  // high bit set past 'Z'
        const quint64 upper = ~word & (fromA ^ pastZ) & 0x8080808080808080ULL;
        word |= upper >> 2;  // 0x80 >> 2 is the 0x20 between a capital and its small letter
        std::memcpy(to + i, &word, 8);
    }
    for (; i < size; ++i) {
        const char c = from[i];
        to[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    }
}

}  // namespace

ReportReader::ReportReader(ReportScanner scanner, std::function<void(ReportHit&&)> onHit)
    : m_scanner(scanner), m_matcher(rule(scanner).marker), m_onHit(std::move(onHit)) {
    m_line.reserve(kReportLineBytes);
}

void ReportReader::carry(QByteArrayView part) {
    const qsizetype room = kReportLineBytes - m_line.size();
    if (room > 0) m_line.append(part.first(std::min(room, part.size())));
}

// The lines of a block are found from their marker phrases: the block is searched for the phrase
// as a whole, and only a line that holds it is looked at. A line that a block boundary cuts is
// carried to the next block and read as a line of its own.
void ReportReader::read(QByteArrayView block) {
    const char* const data = block.data();
    const qsizetype size = block.size();
    qsizetype start = 0;
    if (m_afterCr && size > 0) {
        if (data[0] == '\n') start = 1;
        m_afterCr = false;
    }
    if (m_ended || start == size) return;
    const qsizetype first = firstBreak(data + start, data + size) - data;
    if (first == size) {
        carry(block.sliced(start));
        return;
    }
    if (!m_line.isEmpty()) {
        carry(block.sliced(start, first - start));
        readLine(m_line);
        m_line.clear();
        start = first;  // the break, which the lines below skip
    }
    // The lines up to the last break are whole; what follows it goes on in the next block.
    const qsizetype last = lastBreak(data + first, data + size) - data;
    if (!m_ended) readWholeLines(block.first(last + 1), start);
    if (data[last] == '\r' && last == size - 1) m_afterCr = true;
    carry(block.sliced(last + 1));
}

void ReportReader::readWholeLines(QByteArrayView lines, qsizetype from) {
    const char* const data = lines.data();
    asciiLower(lines, m_lowerBlock);
    const qsizetype markerSize = rule(m_scanner).marker.size();
    qsizetype pos = from;  // a line's start, or a break before one
    while (!m_ended) {
        const qsizetype at = m_matcher.indexIn(QByteArrayView(m_lowerBlock), pos);
        if (at < 0) return;
        // The line's start, looked for as far back as a phrase within the bound may stand.
        const qsizetype earliest = std::max(pos, at - (kReportLineBytes - markerSize));
        qsizetype lineStart = at;
        while (lineStart > earliest && !isBreak(data[lineStart - 1])) --lineStart;
        const bool beyondBound = lineStart == earliest && earliest > pos && !isBreak(data[earliest - 1]);
        const qsizetype lineEnd = std::find_if(data + at, data + lines.size(), isBreak) - data;
        pos = lineEnd;
        if (beyondBound) continue;  // the phrase lies beyond the part of its line that is looked at
        const qsizetype length = std::min(lineEnd - lineStart, kReportLineBytes);
        readHit(lines.sliced(lineStart, length), QByteArrayView(m_lowerBlock).sliced(lineStart, length),
                at - lineStart);
    }
}

void ReportReader::end() {
    if (!m_line.isEmpty() && !m_ended) readLine(m_line);
    m_line.clear();
    m_afterCr = false;
}

void ReportReader::readLine(QByteArrayView line) {
    asciiLower(line, m_lowerLine);
    const qsizetype at = m_matcher.indexIn(QByteArrayView(m_lowerLine));
    if (at >= 0) readHit(line, m_lowerLine, at);
}

void ReportReader::readHit(QByteArrayView line, QByteArrayView lower, qsizetype at) {
    Cells cells = rule(m_scanner).cells(line, lower, at);
    if (!cells.virus || !cells.path) {
        m_ended = true;
        m_uncutVirus = std::move(cells.virus);
        return;
    }
    m_onHit(ReportHit{std::move(*cells.virus), std::move(*cells.path), std::move(cells.entry)});
}

ReportReading readReport(ReportScanner scanner, QByteArrayView report) {
    ReportReading reading;
    ReportReader reader(scanner, [&reading](ReportHit&& hit) { reading.hits.push_back(std::move(hit)); });
    reader.read(report);
    reader.end();
    reading.endedOnUncutHit = reader.endedOnUncutHit();
    reading.uncutVirus = reader.uncutVirus();
    return reading;
}

ReportReading readSophosReport(const QByteArray& report) { return readReport(ReportScanner::Sophos, report); }
ReportReading readAvgReport(const QByteArray& report) { return readReport(ReportScanner::Avg, report); }
ReportReading readCaReport(const QByteArray& report) { return readReport(ReportScanner::Ca, report); }
ReportReading readMcAfeeReport(const QByteArray& report) { return readReport(ReportScanner::McAfee, report); }

}  // namespace maintenance
