#include "maintenance/ReportReaders.h"

#include <QByteArrayView>
#include <functional>
#include <optional>

namespace maintenance {

namespace {

// Cells of one hit line; nullopt when the line is too short for the cuts.
using Cut = std::function<std::optional<ReportHit>(QByteArrayView line, QByteArrayView lower, qsizetype marker)>;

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
        std::optional<ReportHit> hit = cut(line, lower, at);
        if (!hit) {
            reading.endedOnUncutHit = true;
            break;
        }
        reading.hits.push_back(std::move(*hit));
    }
    return reading;
}

}  // namespace

ReportReading readSophosReport(const QByteArray& report) {
    return readLines(report, kSophosMarker, [](QByteArrayView line, QByteArrayView lower, qsizetype) {
        const qsizetype foundIn = QByteArrayView(lower).indexOf(kSophosFoundIn);
        const qsizetype pathFrom = foundIn + kSophosFoundIn.size() + 1;
        if (foundIn < kSophosVirusFrom || pathFrom > line.size()) return std::optional<ReportHit>();
        return std::optional<ReportHit>(ReportHit{text(line.sliced(kSophosVirusFrom, foundIn - kSophosVirusFrom)),
                                                  text(line.sliced(pathFrom)), text(line)});
    });
}

ReportReading readAvgReport(const QByteArray& report) {
    return readLines(report, kAvgMarker, [](QByteArrayView line, QByteArrayView, qsizetype at) {
        const qsizetype virusFrom = at + kAvgMarker.size() + 1;
        if (virusFrom > line.size()) return std::optional<ReportHit>();
        return std::optional<ReportHit>(ReportHit{text(line.sliced(virusFrom)), text(line.first(at)), text(line)});
    });
}

ReportReading readCaReport(const QByteArray& report) {
    return readLines(report, kCaMarker, [](QByteArrayView line, QByteArrayView, qsizetype at) {
        return std::optional<ReportHit>(
            ReportHit{text(line.sliced(at + kCaMarker.size())), text(line.first(at)), text(line)});
    });
}

ReportReading readMcAfeeReport(const QByteArray& report) {
    return readLines(report, kMcAfeeMarker, [](QByteArrayView line, QByteArrayView lower, qsizetype) {
        const qsizetype drive = lower.indexOf(kDrive);
        const QByteArrayView cut = drive < 0 ? line : line.sliced(drive);
        const qsizetype tab = cut.indexOf('\t');
        if (tab < 0) return std::optional<ReportHit>();
        return std::optional<ReportHit>(ReportHit{text(cut.sliced(tab + 1)), text(cut.first(tab)), text(cut)});
    });
}

}  // namespace maintenance
