#pragma once
// A user's own drive C: on a machine where the program is installed as the machine's service. The
// machine's drive C: is root's alone; each user's instance of the program writes its reports and
// copies in a folder of the user's own, which shows the machine's installed programs (its "Program
// Files" and "WINDOWS"). The reports of the machine's own sweeps reach the next user through the
// service.

#include <QDBusUnixFileDescriptor>
#include <QString>
#include <utility>
#include <vector>

namespace linuxbackend {

// "<state folder>/lullmeter/drive_c", made if missing, mode 0700 whatever the umask; the state
// folder is `userStateFolder`, else $XDG_STATE_HOME, else ~/.local/state. "" when it cannot be made
// or is not this user's own.
QString ownDriveC(const QString& userStateFolder);

// Adds each report (its name at the root of drive C: and an open file) to the end of the report of
// that name on the drive whose host folder is `driveRoot`, as if the sweep had run there. Names
// that are not a scanner's report are left out.
void receiveSweepReports(const std::vector<std::pair<QString, QDBusUnixFileDescriptor>>& reports,
                         const QString& driveRoot);

}  // namespace linuxbackend
