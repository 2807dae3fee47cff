// CA's console output as the CA sweep keeps it in c:\cavirus.log, block by block as the console
// runner reads it (at most 256 bytes a read, fewer when less is waiting), and as the infection
// report reads it back: every infection line of the output is found in the report, with its cells
// as the output has them as far as the report keeps its lines, however the reads cut the output.

#include "FuzzCheck.h"

#include "core/DOSCONVERT.h"
#include "maintenance/CaReport.h"
#include "maintenance/ReportReaders.h"

namespace {

// A cell read from the report against the same cell read from the output: the report's quote that
// opens a field may stand before a line, and the one that closes the last field after it.
bool sameCell(const QString& fromReport, const QString& fromOutput) {
    return fromReport == fromOutput || fromReport == u'"' + fromOutput || fromReport == fromOutput + u'"' ||
           fromReport == u'"' + fromOutput + u'"';
}

// The output with each line cut to what the report keeps of it.
QByteArray keptLines(const QByteArray& output) {
    QByteArray kept;
    qsizetype lineChars = 0;
    for (const char c : output) {
        const bool lineBreak = c == '\r' || c == '\n';
        if (lineBreak || lineChars < maintenance::kCaReportLineChars) kept += c;
        lineChars = lineBreak ? 0 : lineChars + 1;
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const int readSize = input.number(1, core::DOSCONVERT::kChunkBytes);
    const QByteArray output = input.rest();

    maintenance::CaReportFields fields;
    QByteArray report;
    for (qsizetype at = 0; at < output.size(); at += readSize)
        report += fields.next(QString::fromLatin1(output.mid(at, readSize)));
    report += fields.next(QString());  // the read that finds the output closed

    const maintenance::ReportReading fromOutput = maintenance::readCaReport(keptLines(output));
    const maintenance::ReportReading fromReport = maintenance::readCaReport(report);
    FUZZ_REQUIRE(fromReport.hits.size() == fromOutput.hits.size(),
                 QByteArray::number(qulonglong(fromReport.hits.size())) + " hits in the report, " +
                     QByteArray::number(qulonglong(fromOutput.hits.size())) + " in the output, reads of " +
                     QByteArray::number(readSize));
    for (size_t i = 0; i < fromOutput.hits.size(); ++i) {
        const maintenance::ReportHit& a = fromReport.hits[i];
        const maintenance::ReportHit& b = fromOutput.hits[i];
        FUZZ_REQUIRE(sameCell(a.virus, b.virus) && sameCell(a.path, b.path) && sameCell(a.entry, b.entry),
                     fuzz::shown(QStringList{a.virus, a.path}) + " != " + fuzz::shown(QStringList{b.virus, b.path}));
    }
    return 0;
}
