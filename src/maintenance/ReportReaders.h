#pragma once
// The readers of the scanners' reports: from a report's bytes to the infections it lists. A report
// is a file another program wrote: lines of any length (ended by CR LF, LF or CR), bytes of the
// 8-bit code page or none of text at all, and of any size. A line is a hit when its lower-cased
// text holds the scanner's marker phrase; each hit gives the grid's Virus and Path cells and the
// text of its event-log entry. A hit line too short for its scanner's cuts ends the reading there.
//
// A report is read as a stream, block by block as it comes, so that it costs the same little
// memory whatever its size; only the first kReportLineBytes bytes of a line are looked at, and the
// rest of a longer line is cut off.

#include <QByteArray>
#include <QByteArrayMatcher>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace maintenance {

// Far more than a hit line of any scanner holds: a marker phrase, a virus name and a Windows path.
inline constexpr qsizetype kReportLineBytes = 4096;

struct ReportHit {
    QString virus;
    QString path;
    QString entry;  // the event-log entry: the line as read (McAfee: the line from its drive on)
};

struct ReportReading {
    std::vector<ReportHit> hits;  // the hits before the end, in the report's order
    // A hit line whose cells could not be cut ended the reading: it is counted as an infection
    // and gives a row without its entry, and the lines after it are not read.
    bool endedOnUncutHit = false;
    // The cells are cut Virus first: when only the Path cut failed, the row keeps its Virus cell.
    std::optional<QString> uncutVirus;
};

// Sophos: ">>> virus"; Virus from the 10th character to "found in file", Path after "found in file"
// and one further character.
// AVG: "virus identified"; Virus after the phrase and one further character, Path before the phrase.
// CA: "infected with the "; Virus after the phrase, Path before it.
// McAfee: "no action taken (clean failed because the detection isn't cleanable)"; the line is cut to
// begin at its first "c:\" (when it has one), then Path before its first Tab and Virus after it.
enum class ReportScanner { Sophos, Avg, Ca, McAfee };

// Reads one report as its blocks come, handing on each hit as its line is complete.
class ReportReader {
public:
    ReportReader(ReportScanner scanner, std::function<void(ReportHit&&)> onHit);

    // The next bytes of the report; nothing more is read once the reading has ended.
    void read(QByteArrayView block);
    // The report is over: its last line, when no line break ends it, is read too.
    void end();

    // A hit line too short for its cuts ended the reading.
    bool endedOnUncutHit() const { return m_ended; }
    // That line's Virus cell, when it was cut before its Path cut failed.
    const std::optional<QString>& uncutVirus() const { return m_uncutVirus; }

private:
    // Lines that lie whole in one block, the first from `from` on (a line's start, or a break).
    void readWholeLines(QByteArrayView lines, qsizetype from);
    void readLine(QByteArrayView line);
    void readHit(QByteArrayView line, QByteArrayView lower, qsizetype marker);
    // Appends to the line that the next block goes on with, up to the bound.
    void carry(QByteArrayView part);

    ReportScanner m_scanner;
    QByteArrayMatcher m_matcher;  // the marker phrase
    std::function<void(ReportHit&&)> m_onHit;
    QByteArray m_line;        // the start of a line that a block boundary cut
    QByteArray m_lowerLine;   // that line lower-cased
    QByteArray m_lowerBlock;  // a block's whole lines lower-cased; kept for its room
    bool m_afterCr = false;   // a CR ended the last block: an LF that begins the next is its pair
    bool m_ended = false;
    std::optional<QString> m_uncutVirus;
};

// A whole report at once.
ReportReading readReport(ReportScanner scanner, QByteArrayView report);
ReportReading readSophosReport(const QByteArray& report);
ReportReading readAvgReport(const QByteArray& report);
ReportReading readCaReport(const QByteArray& report);
ReportReading readMcAfeeReport(const QByteArray& report);

}  // namespace maintenance
