#pragma once
// Files and folders of the machine's installation, each with the mode it is meant to have whatever
// the umask of the administrator's shell, and owned by root when root writes it. No path is followed
// through a symbolic link at its last component: a link planted where a file goes is refused.

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace linuxbackend::installfiles {

enum class Existing {
    Replace,  // the new content takes the file's place in one step (no half-written file is seen)
    Keep,     // an existing file keeps its content; only its mode and owner are set
};

// Each returns false and says why in `why` (which may be null).
bool writeFile(const QString& path, const QByteArray& content, mode_t mode, Existing existing, QString* why);
// The folder with `mode`, whether it existed or not; missing parents are made 0755. Parents that
// exist are left as they are: they are the machine's.
bool makeFolder(const QString& path, mode_t mode, QString* why);
// Missing folders up to and including `path`, 0755; existing ones untouched.
bool makeParents(const QString& path, QString* why);
// Sets an existing file's mode (and root as owner when root); a missing file is no failure.
bool setModeIfPresent(const QString& path, mode_t mode, QString* why);
// A symbolic link at `link` to `target`, replacing a link that is there.
bool makeSymlink(const QString& target, const QString& link, QString* why);
// Removes a file or link; one that is not there is no failure.
bool removeFile(const QString& path, QString* why);

// Whether files made now are given to root: the process runs as root.
bool givesToRoot();

}  // namespace linuxbackend::installfiles
