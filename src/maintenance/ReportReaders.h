#pragma once
// The readers of the scanners' reports: pure functions from a report's bytes to the infections it
// lists. A report is a file another program wrote: lines of any length (ended by CR LF, LF or CR),
// bytes of the 8-bit code page or none of text at all. A line is a hit when its lower-cased text
// holds the scanner's marker phrase; each hit gives the grid's Virus and Path cells and the text
// of its event-log entry. A hit line too short for its scanner's cuts ends the reading there.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace maintenance {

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
ReportReading readSophosReport(const QByteArray& report);
// AVG: "virus identified"; Virus after the phrase and one further character, Path before the phrase.
ReportReading readAvgReport(const QByteArray& report);
// CA: "infected with the "; Virus after the phrase, Path before it.
ReportReading readCaReport(const QByteArray& report);
// McAfee: "no action taken (clean failed because the detection isn't cleanable)"; the line is cut to
// begin at its first "c:\" (when it has one), then Path before its first Tab and Virus after it.
ReportReading readMcAfeeReport(const QByteArray& report);

}  // namespace maintenance
