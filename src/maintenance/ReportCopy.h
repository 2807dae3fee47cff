#pragma once
// The copy of a scanner's raw report that the infection report reads. The copy is written beside
// the older copy and takes its place only once it is complete, so that a copy that fails (a raw
// report that cannot be read, a full disk) leaves the older copy as it was, to be read instead.

#include <QString>
#include <optional>

namespace maintenance {

// Copies the host file raw over the host file copy, as far as the raw report reached when the
// copy began (its scanner may still be writing it). Returns why the copy could not be made;
// nullopt when it was made.
std::optional<QString> copyReport(const QString& rawHost, const QString& copyHost);

}  // namespace maintenance
