// A scanner's report, read for the hit lines that hold the scanner's marker phrase (the target is
// built once per scanner, which REPORT_SCANNER names). A reader looks at the first
// kReportLineBytes of a line only, and never beyond a line: each hit's cells and its entry lie
// within that part of one hit line; it gives at most one hit per hit line, in the report's order,
// all of them unless a line too short for its cuts ended the reading, whose Virus cell, when it
// was cut, lies within that line; and the hits depend on the lines only, not on how the lines end
// nor on the blocks in which the report comes.

#include "FuzzCheck.h"

#include "maintenance/ReportReaders.h"

#include <algorithm>
#include <vector>

namespace {

struct Scanner {
    maintenance::ReportScanner scanner;
    const char* marker;
    maintenance::ReportReading read(const QByteArray& report) const { return maintenance::readReport(scanner, report); }
};

[[maybe_unused]] const Scanner kSophos{maintenance::ReportScanner::Sophos, ">>> virus"};
[[maybe_unused]] const Scanner kAvg{maintenance::ReportScanner::Avg, "virus identified"};
[[maybe_unused]] const Scanner kCa{maintenance::ReportScanner::Ca, "infected with the "};
[[maybe_unused]] const Scanner kMcAfee{maintenance::ReportScanner::McAfee,
                                       "no action taken (clean failed because the detection isn't cleanable)"};
const Scanner& kScanner = REPORT_SCANNER;

// The report in blocks of the given size, as a file is read.
maintenance::ReportReading readInBlocks(const QByteArray& report, qsizetype blockBytes) {
    maintenance::ReportReading reading;
    maintenance::ReportReader reader(kScanner.scanner,
                                     [&reading](maintenance::ReportHit&& hit) { reading.hits.push_back(hit); });
    for (qsizetype at = 0; at < report.size(); at += blockBytes)
        reader.read(QByteArrayView(report).sliced(at, std::min(blockBytes, report.size() - at)));
    reader.end();
    reading.endedOnUncutHit = reader.endedOnUncutHit();
    reading.uncutVirus = reader.uncutVirus();
    return reading;
}

// The lines as another program may end them: CR LF, LF or CR; each as far as a reader looks.
QList<QByteArray> linesOf(const QByteArray& report) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < report.size()) {
        qsizetype end = start;
        while (end < report.size() && report[end] != '\r' && report[end] != '\n') ++end;
        lines << report.mid(start, std::min(end - start, maintenance::kReportLineBytes));
        start = end + (report.mid(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

bool holdsMarker(const QByteArray& line) {
    QByteArray lower = line;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower.contains(kScanner.marker);
}

// Whether the needle occurs in the haystack, in linear time (Knuth-Morris-Pratt): a line and its
// cell may each be a long run of one character, on which a plain search takes quadratic time.
bool occursIn(const QByteArray& needle, const QByteArray& haystack) {
    if (needle.isEmpty()) return true;
    std::vector<qsizetype> border(size_t(needle.size()), 0);
    for (qsizetype i = 1, k = 0; i < needle.size(); ++i) {
        while (k > 0 && needle[i] != needle[k]) k = border[size_t(k - 1)];
        if (needle[i] == needle[k]) ++k;
        border[size_t(i)] = k;
    }
    for (qsizetype i = 0, k = 0; i < haystack.size(); ++i) {
        while (k > 0 && haystack[i] != needle[k]) k = border[size_t(k - 1)];
        if (haystack[i] == needle[k]) ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

bool within(const QString& cell, const QString& line) {
    const QByteArray text = cell.toLatin1();
    return occursIn(text, line.toLatin1()) && !text.contains('\r') && !text.contains('\n');
}

bool sameHits(const maintenance::ReportReading& a, const maintenance::ReportReading& b) {
    if (a.hits.size() != b.hits.size() || a.endedOnUncutHit != b.endedOnUncutHit || a.uncutVirus != b.uncutVirus)
        return false;
    for (size_t i = 0; i < a.hits.size(); ++i)
        if (a.hits[i].virus != b.hits[i].virus || a.hits[i].path != b.hits[i].path ||
            a.hits[i].entry != b.hits[i].entry)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer's own buffer, not a copy: a copy ends in a NUL and spare room, where a read past the
    // last line would go unseen, while the sanitizer guards the end of this one.
    const QByteArray report = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const maintenance::ReportReading reading = kScanner.read(report);

    QList<QByteArray> hitLines;
    for (const QByteArray& line : linesOf(report))
        if (holdsMarker(line)) hitLines << line;
    FUZZ_REQUIRE(reading.endedOnUncutHit ? reading.hits.size() < size_t(hitLines.size())
                                         : reading.hits.size() == size_t(hitLines.size()),
                 QByteArray::number(qulonglong(reading.hits.size())) + " hits of " +
                     QByteArray::number(hitLines.size()) + " hit lines");
    for (size_t i = 0; i < reading.hits.size(); ++i) {
        const maintenance::ReportHit& hit = reading.hits[i];
        const QString line = QString::fromLatin1(hitLines[qsizetype(i)]);
        FUZZ_REQUIRE(line.endsWith(hit.entry) && within(hit.virus, hit.entry) && within(hit.path, hit.entry),
                     fuzz::shown(line) + " -> " + fuzz::shown(QStringList{hit.virus, hit.path, hit.entry}));
    }

    if (reading.uncutVirus) {
        FUZZ_REQUIRE(reading.endedOnUncutHit, fuzz::shown(*reading.uncutVirus));
        const QString line = QString::fromLatin1(hitLines[qsizetype(reading.hits.size())]);
        FUZZ_REQUIRE(within(*reading.uncutVirus, line), fuzz::shown(line) + " -> " + fuzz::shown(*reading.uncutVirus));
    }

    // The same lines ended otherwise, with lines of no hit between them, give the same hits.
    QByteArray rewritten;
    for (const QByteArray& line : linesOf(report)) rewritten += line + "\n\r\nno hit here\r";
    FUZZ_REQUIRE(sameHits(kScanner.read(rewritten), reading), report.left(200).toHex());
    for (const qsizetype blockBytes : {1, 2, 7, 4096})
        FUZZ_REQUIRE(sameHits(readInBlocks(report, blockBytes), reading),
                     "blocks of " + QByteArray::number(blockBytes) + ": " + report.left(200).toHex());
    return 0;
}
