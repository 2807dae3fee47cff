#include "maintenance/ReportReaders.h"

#include <QByteArrayView>
#include <functional>
#include <optional>

namespace maintenance {

namespace {

// The cells of one hit line in the order the rule fills them, Virus then Path; a cell the line is
// too short for is nullopt, and no cell after it is cut.
struct Cells {
    std::optional<QString> virus;
    std::optional<QString> path;
    QString entry;
};
using Cut = std::function<Cells(QByteArrayView line, QByteArrayView lower, qsizetype marker)>;

constexpr QByteArrayView kSophosMarker(">>> virus");
constexpr QByteArrayView kSophosFoundIn("found in file");
constexpr QByteArrayView kAvgMarker("virus identified");
constexpr QByteArrayView kCaMarker("infected with the ");
constexpr QByteArrayView kMcAfeeMarker("no action taken (clean failed because the detection isn't cleanable)");
constexpr QByteArrayView kDrive("c:\\");
constexpr qsizetype kSophosVirusFrom = 9;  // the 10th character

// The report's 8-bit code page: one character per byte.
QString text(QByteArrayView bytes) { return QString::fromLatin1(bytes.data(), bytes.size()); }

// Lower case for finding the ASCII marker phrases; every byte keeps its place.
QByteArray asciiLower(QByteArrayView line) {
    QByteArray lower(line.data(), line.size());
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

ReportReading readLines(const QByteArray& report, QByteArrayView marker, const Cut& cut) {
    ReportReading reading;
    const qsizetype size = report.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && report[end] != '\r' && report[end] != '\n') ++end;
        const QByteArrayView line(report.constData() + start, end - start);
        start = end;
        if (start < size) start += report[start] == '\r' && start + 1 < size && report[start + 1] == '\n' ? 2 : 1;

        const QByteArray lower = asciiLower(line);
        const qsizetype at = lower.indexOf(marker);
        if (at < 0) continue;
        Cells cells = cut(line, lower, at);
        if (!cells.virus || !cells.path) {
            reading.endedOnUncutHit = true;
            reading.uncutVirus = std::move(cells.virus);
            break;
        }
        reading.hits.push_back(ReportHit{std::move(*cells.virus), std::move(*cells.path), std::move(cells.entry)});
    }
    return reading;
}

}  // namespace

ReportReading readSophosReport(const QByteArray& report) {
    return readLines(report, kSophosMarker, [](QByteArrayView line, QByteArrayView lower, qsizetype) {
        Cells cells{{}, {}, text(line)};
        const qsizetype foundIn = lower.indexOf(kSophosFoundIn);
        if (foundIn < kSophosVirusFrom) return cells;
        cells.virus = text(line.sliced(kSophosVirusFrom, foundIn - kSophosVirusFrom));
        const qsizetype pathFrom = foundIn + kSophosFoundIn.size() + 1;
        if (pathFrom <= line.size()) cells.path = text(line.sliced(pathFrom));
        return cells;
    });
}

ReportReading readAvgReport(const QByteArray& report) {
    return readLines(report, kAvgMarker, [](QByteArrayView line, QByteArrayView, qsizetype at) {
        Cells cells{{}, {}, text(line)};
        const qsizetype virusFrom = at + kAvgMarker.size() + 1;
        if (virusFrom > line.size()) return cells;
        cells.virus = text(line.sliced(virusFrom));
        cells.path = text(line.first(at));
        return cells;
    });
}

ReportReading readCaReport(const QByteArray& report) {
    return readLines(report, kCaMarker, [](QByteArrayView line, QByteArrayView, qsizetype at) {
        return Cells{text(line.sliced(at + kCaMarker.size())), text(line.first(at)), text(line)};
    });
}

ReportReading readMcAfeeReport(const QByteArray& report) {
    return readLines(report, kMcAfeeMarker, [](QByteArrayView line, QByteArrayView lower, qsizetype) {
        const qsizetype drive = lower.indexOf(kDrive);
        const QByteArrayView cut = drive < 0 ? line : line.sliced(drive);
        Cells cells{{}, {}, text(cut)};
        const qsizetype tab = cut.indexOf('\t');
        if (tab < 0) return cells;
        cells.virus = text(cut.sliced(tab + 1));
        cells.path = text(cut.first(tab));
        return cells;
    });
}

}  // namespace maintenance
