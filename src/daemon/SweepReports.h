#pragma once
// The reports of the machine's own sweeps, kept for the next user's session. The program run while
// nobody is logged on sweeps as root and leaves its scanner's raw report at the root of the
// machine's drive C:; nobody would see what it found if that instance read the report itself. So
// before it starts, the service takes such reports into a folder of its own, and the next user's
// session takes them over once, at its start, to show them as it shows the reports of its own sweeps.

#include <QDBusUnixFileDescriptor>
#include <QString>
#include <utility>
#include <vector>

namespace lmdaemon {

class SweepReports {
public:
    using Report = std::pair<QString, QDBusUnixFileDescriptor>;  // its name at the root of drive C:, the file

    SweepReports(const QString& driveC, const QString& heldFolder);

    // Moves every raw report of root's at the root of the machine's drive C: into the held folder,
    // after what is held of that scanner already. A report that is not root's alone (another
    // user's, a link, one that others could write) is left where it is.
    void hold() const;
    // What is held, after hold(): each report once, then gone from the folder.
    std::vector<Report> take() const;

private:
    bool heldFolderReady() const;

    QString m_driveC;
    QString m_held;
};

}  // namespace lmdaemon
