#pragma once
// The program's folder in the user's runtime folder ($XDG_RUNTIME_DIR): what lives only as long as
// the user is logged on and no other user may read, the logged-on user file and the instance locks.

#include <QString>

namespace linuxbackend {

// The folder, made if missing, with mode 0700 whatever the umask; false when it cannot be made or
// is not this user's own folder (another's, a link).
bool makeOwnFolder(const QString& folder);

// `runtimeFolder` empty = $XDG_RUNTIME_DIR; "" when there is none.
QString userRuntimeFolder(const QString& runtimeFolder);
// "<runtime>/lullmeter", made if missing, mode 0700 whatever the umask; "" when it cannot be made.
QString programRuntimeFolder(const QString& runtimeFolder);
// Writes the logged-on user file (mode 0600) in the program's runtime folder, in the layout the
// energy-save sequence reads: the name as the first field of the first line. Its host path, also
// when the writing failed (so that a stale file elsewhere is never read); "" without a runtime folder.
QString writeLoggedUserFile(const QString& runtimeFolder, const QString& userName);

}  // namespace linuxbackend
