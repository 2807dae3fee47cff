// The readers' cuts: each scanner's report, a line at a time, to the grid's cells and the entry.

#include "maintenance/ReportReaders.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using maintenance::ReportReading;
using maintenance::ReportScanner;

struct Hit {
    const char* virus;
    const char* path;
    const char* entry;
};

struct ReaderCase {
    const char* name;
    ReportScanner scanner;
    QByteArray report;
    std::vector<Hit> hits;
    bool endedOnUncutHit = false;
    const char* uncutVirus = nullptr;  // the Virus cell of the line that ended the reading
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class ReportReadersTest : public ::testing::TestWithParam<ReaderCase> {};

// The report as a file gives it, a byte per block: every line break and every line cut in two.
ReportReading readByteByByte(ReportScanner scanner, const QByteArray& report) {
    ReportReading reading;
    maintenance::ReportReader reader(scanner,
                                     [&reading](maintenance::ReportHit&& hit) { reading.hits.push_back(hit); });
    for (qsizetype at = 0; at < report.size(); ++at) reader.read(QByteArrayView(report).sliced(at, 1));
    reader.end();
    reading.endedOnUncutHit = reader.endedOnUncutHit();
    reading.uncutVirus = reader.uncutVirus();
    return reading;
}

TEST_P(ReportReadersTest, CutsTheHitLines) {
    const ReaderCase& c = GetParam();
    for (const bool byteByByte : {false, true}) {
        SCOPED_TRACE(byteByByte ? "byte by byte" : "at once");
        const ReportReading reading =
            byteByByte ? readByteByByte(c.scanner, c.report) : maintenance::readReport(c.scanner, c.report);
        ASSERT_EQ(reading.hits.size(), c.hits.size());
        for (size_t i = 0; i < c.hits.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(reading.hits[i].virus, QString::fromLatin1(c.hits[i].virus));
            EXPECT_EQ(reading.hits[i].path, QString::fromLatin1(c.hits[i].path));
            EXPECT_EQ(reading.hits[i].entry, QString::fromLatin1(c.hits[i].entry));
        }
        EXPECT_EQ(reading.endedOnUncutHit, c.endedOnUncutHit);
        EXPECT_EQ(reading.uncutVirus, c.uncutVirus ? std::optional(QString::fromLatin1(c.uncutVirus)) : std::nullopt);
    }
}

const char kMcAfeePhrase[] = "No action taken (clean failed because the detection isn't cleanable)";

INSTANTIATE_TEST_SUITE_P(
    Readers, ReportReadersTest,
    ::testing::Values(
        // Sophos: Virus from the 10th character to "found in file", Path after it and one more.
        ReaderCase{"SophosTwoHitsInAnyCase",
                   ReportScanner::Sophos,
                   "Sophos Anti-Virus\r\n>>> Virus 'EICAR' found in file C:\\eicar.com\r\nUsing detection data\r\n"
                   ">>> VIRUS 'Troj/X' FOUND IN FILE c:\\temp\\x.exe\r\n",
                   {{" 'EICAR' ", "C:\\eicar.com", ">>> Virus 'EICAR' found in file C:\\eicar.com"},
                    {" 'Troj/X' ", "c:\\temp\\x.exe", ">>> VIRUS 'Troj/X' FOUND IN FILE c:\\temp\\x.exe"}}},
        ReaderCase{"SophosNoHit", ReportScanner::Sophos, "No viruses were discovered.\r\nEnd\r\n", {}},
        ReaderCase{"SophosPathCutToNothing",
                   ReportScanner::Sophos,
                   ">>> Virus 'A' found in file \r\n",
                   {{" 'A' ", "", ">>> Virus 'A' found in file "}}},
        // A hit line that ends at "found in file" is too short for the Path cut: the reading ends
        // there, with the Virus cell cut before it. Without "found in file" (or with it before the
        // 10th character) not even the Virus cell is cut.
        ReaderCase{"SophosShortLineEndsTheReading",
                   ReportScanner::Sophos,
                   ">>> Virus 'A' found in file a\r\n>>> Virus 'B' found in file\r\n>>> Virus 'C' found in file c\r\n",
                   {{" 'A' ", "a", ">>> Virus 'A' found in file a"}},
                   true,
                   " 'B' "},
        ReaderCase{"SophosNothingAfterFoundInAtTheEnd", ReportScanner::Sophos, ">>> virusfound in file", {}, true, ""},
        ReaderCase{"SophosHitWithoutFoundIn", ReportScanner::Sophos, ">>> Virus 'B'\n", {}, true},
        ReaderCase{"SophosFoundInBeforeTheVirusCell", ReportScanner::Sophos, "found in file >>> virus x\r\n", {}, true},
        // AVG: Virus after the phrase and one more character, Path before the phrase.
        ReaderCase{"AvgMixedCaseAndBareLineEnds",
                   ReportScanner::Avg,
                   "C:\\a.exe Virus Identified Win32/Test\nC:\\b.exe virus identified Trojan horse Agent\r",
                   {{"Win32/Test", "C:\\a.exe ", "C:\\a.exe Virus Identified Win32/Test"},
                    {"Trojan horse Agent", "C:\\b.exe ", "C:\\b.exe virus identified Trojan horse Agent"}}},
        ReaderCase{"AvgPhraseAtTheEndIsTooShort",
                   ReportScanner::Avg,
                   "C:\\a.exe virus identified\r\nC:\\b.exe virus identified B\r\n",
                   {},
                   true},
        ReaderCase{"AvgOneCharacterAfterThePhrase",
                   ReportScanner::Avg,
                   "virus identified \r\n",
                   {{"", "", "virus identified "}}},
        // CA (its blocks as this program quotes them): Virus after the phrase, Path before it.
        ReaderCase{
            "CaQuotedBlock",
            ReportScanner::Ca,
            "\"Scanning\r\nc:\\temp\\a.exe is Infected With The Win32/Test virus\r\n\"\r\n\"\"\r\n",
            {{"Win32/Test virus", "c:\\temp\\a.exe is ", "c:\\temp\\a.exe is Infected With The Win32/Test virus"}}},
        ReaderCase{"CaPhraseAtTheEnd",
                   ReportScanner::Ca,
                   "\"x infected with the \"\r\n",
                   {{"\"", "\"x ", "\"x infected with the \""}}},
        // McAfee: the line from its first "c:\" on; Path before its first Tab, Virus after it.
        // A "1" stays a "1".
        ReaderCase{"McAfeeCutAtTheDrive",
                   ReportScanner::McAfee,
                   QByteArray("14/12/2026\t12:00\tSYSTEM\tC:\\temp\\file1.exe\tW32/Agent.1\t") + kMcAfeePhrase + "\r\n",
                   {{"W32/Agent.1\tNo action taken (clean failed because the detection isn't cleanable)",
                     "C:\\temp\\file1.exe",
                     "C:\\temp\\file1.exe\tW32/Agent.1\tNo action taken (clean failed because the detection isn't "
                     "cleanable)"}}},
        ReaderCase{"McAfeeWithoutDriveKeepsTheWholeLine",
                   ReportScanner::McAfee,
                   QByteArray("memory\tW32/Mem\t") + kMcAfeePhrase + "\r\n",
                   {{"W32/Mem\tNo action taken (clean failed because the detection isn't cleanable)", "memory",
                     "memory\tW32/Mem\tNo action taken (clean failed because the detection isn't cleanable)"}}},
        ReaderCase{"McAfeeWithoutTabEndsTheReading",
                   ReportScanner::McAfee,
                   QByteArray("c:\\a.exe W32/A ") + kMcAfeePhrase + "\r\nc:\\b.exe\tB\t" + kMcAfeePhrase + "\r\n",
                   {},
                   true}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// What another program may have written: bytes that are not text, lines of 100 kB. Only the first
// kReportLineBytes of a line are looked at: a longer hit line keeps what of its cells lies within
// them, and a marker beyond them is not seen.
TEST(ReportReaders, ReadAnyBytesWithoutReadingOutOfBounds) {
    QByteArray nul("C:\\n\0ul.exe virus identified W\0rm\r\n", 35);
    nul += QByteArray(3, '\0') + "\r\n\xff\xfe virus identified \xe9t\xe9\r\n";
    const ReportReading withNul = maintenance::readAvgReport(nul);
    ASSERT_EQ(withNul.hits.size(), 2u);
    EXPECT_EQ(withNul.hits[0].path, QString::fromLatin1("C:\\n\0ul.exe ", 12));
    EXPECT_EQ(withNul.hits[0].virus, QString::fromLatin1("W\0rm", 4));
    EXPECT_EQ(withNul.hits[1].virus, QString::fromLatin1("\xe9t\xe9"));

    const QByteArray padding(100 * 1024, 'p');
    const QByteArray longLines = ">>> virus 'Long' found in file c:\\" + padding + "\r\n" + padding +
                                 ">>> virus 'Late' found in file c:\\late.exe\r\n";
    for (const QByteArray& report : {longLines, longLines.chopped(2), QByteArray("\r\n\r\n\n\r")}) {
        EXPECT_NO_FATAL_FAILURE(maintenance::readSophosReport(report));
        EXPECT_NO_FATAL_FAILURE(maintenance::readAvgReport(report));
        EXPECT_NO_FATAL_FAILURE(maintenance::readCaReport(report));
        EXPECT_NO_FATAL_FAILURE(maintenance::readMcAfeeReport(report));
    }
    const ReportReading reading = maintenance::readSophosReport(longLines);
    ASSERT_EQ(reading.hits.size(), 1u);
    EXPECT_EQ(reading.hits[0].virus, QStringLiteral(" 'Long' "));
    const QString path = QStringLiteral("c:\\") + QString::fromLatin1(padding);
    EXPECT_EQ(reading.hits[0].path, path.left(maintenance::kReportLineBytes - 31));
    EXPECT_EQ(reading.hits[0].entry.size(), maintenance::kReportLineBytes);
}

}  // namespace
