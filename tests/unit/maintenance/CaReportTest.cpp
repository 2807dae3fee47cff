// The CA report as the CA sweep writes it from the scanner's console output: lines reach it whole
// whatever the reads, and a line is kept only as far as the infection report looks at it, so that
// output without line breaks waits in little memory.

#include "../platform/QStringPrinting.h"

#include "maintenance/CaReport.h"

#include <gtest/gtest.h>

namespace {

constexpr qsizetype kRead = 256;

// The output as the console runner delivers it: reads of 256 characters, then the empty one of
// the closed pipe. Returns the report, and the most that one block appended.
QByteArray report(const QString& output, qsizetype* largestField = nullptr) {
    maintenance::CaReportFields fields;
    QByteArray report;
    auto append = [&](const QByteArray& field) {
        report += field;
        if (largestField) *largestField = std::max(*largestField, field.size());
    };
    for (qsizetype at = 0; at < output.size(); at += kRead) append(fields.next(output.mid(at, kRead)));
    append(fields.next(QString()));
    return report;
}

TEST(CaReport, OutputWithoutLineBreaksIsKeptAsFarAsItIsRead) {
    const QString output(4 * 1024 * 1024, u'x');
    qsizetype largest = 0;
    const QByteArray written = report(output, &largest);
    EXPECT_EQ(written, '"' + QByteArray(maintenance::kCaReportLineChars, 'x') + "\"\r\n");
    EXPECT_LE(largest, maintenance::kReportLineBytes + 2);
}

TEST(CaReport, LongLineIsCutAndTheLinesAfterItStayWhole) {
    const QString infection = QStringLiteral("c:\\temp\\a.exe is infected with the Win32/Test virus");
    const QString output = QStringLiteral("Scanning ") + QString(100 * 1024, u'p') + QStringLiteral("\r\n") +
                           infection + QStringLiteral("\r\n");
    const QByteArray written = report(output);
    const maintenance::ReportReading reading = maintenance::readCaReport(written);
    ASSERT_EQ(reading.hits.size(), 1u);
    EXPECT_EQ(reading.hits[0].entry, infection);
    EXPECT_TRUE(written.contains("\r\n" + infection.toLatin1() + "\r\n"));
    EXPECT_TRUE(
        written.startsWith('"' + ("Scanning " + QByteArray(maintenance::kCaReportLineChars - 9, 'p')) + "\r\n"));
}

}  // namespace
