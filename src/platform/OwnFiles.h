#pragma once
// What a process of the programs may run, read and write: only what belongs to root or to the user
// the process runs as, and what nobody else can change. A file in a folder that another user can
// write may be a trap (a link planted at its name that leads to a file of the victim's, another
// user's file made to look like a report), and a program there may be anyone's. So:
//
// - a program is started only when the file and every folder on the way to it, links followed,
//   belong to root or to this user and none can be written by group or others; a folder of root's
//   with the sticky bit (/tmp) may stand above, since nobody else can replace what is in it;
// - a file is read only when it is a regular file of root or of this user, opened without
//   following a link at its name;
// - a file is written by making a new one beside it and renaming it over the name itself: a link
//   planted at the name is replaced, never followed;
// - a file is appended to only when it is this user's own regular file, without following a link.
//
// Both backends keep their files on the host's file system, so these hold for both.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace platform {

// Why the program at this host path may not be run by this process; empty when it may.
QString whyNotRunnable(const QString& hostPath);

// Opens for reading a regular file of root or of this user, not through a link at its name. False
// otherwise, with the reason in `why`.
bool openOwnFile(QFile& file, const QString& hostPath, QString* why = nullptr);
// The size of such a file; -1 when there is none at the path.
qint64 ownFileSize(const QString& hostPath);
// Opens this user's own regular file for appending, not through a link at its name, making it
// (mode 0600) when it is missing.
bool openOwnFileToAppend(QFile& file, const QString& hostPath, QString* why = nullptr);

// A file written whole or not at all: the content goes to a new file beside the target (mode 0600
// unless another is given), which takes the target's name on commit(). Until then the target stays
// as it was.
class FileReplacement {
public:
    explicit FileReplacement(const QString& hostPath, unsigned mode = 0600);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool open();
    // Writes everything or fails.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // The new file on disk and in the target's place; false leaves the target as it was.
    bool commit();
    QString errorString() const { return m_error; }
    const QString& fileName() const { return m_target; }

private:
    bool fail(int error);
    void discard();

    QString m_target;
    unsigned m_mode;
    QByteArray m_temporary;  // the new file's path while it is written
    int m_fd = -1;
    QString m_error;
};

}  // namespace platform
