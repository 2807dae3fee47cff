#pragma once
// The copy of a scanner's raw report that the infection report reads. The copy is written beside
// the older copy and takes its place only once it is complete, so that a copy that fails (a raw
// report that cannot be read, a full disk) leaves the older copy as it was, to be read instead.
// A report of any size is copied block by block in little memory, and the program's events run
// between two blocks. The copy is made new beside the older one and renamed over its name, so that
// a link at that name is replaced, never written through.

#include <QString>
#include <functional>

namespace maintenance {

struct ReportCopyResult {
    enum Outcome { Made, Failed, GivenUp } outcome = Made;
    QString failure;  // why it failed
};

// Copies the host file raw over the host file copy, as far as the raw report reached when the
// copy began (its scanner may still be writing it). `between` runs between two blocks; when it
// returns false the copy is given up and the older copy stays.
ReportCopyResult copyReport(const QString& rawHost, const QString& copyHost, const std::function<bool()>& between);

}  // namespace maintenance
