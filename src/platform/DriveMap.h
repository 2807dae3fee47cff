#pragma once
// Maps the Windows paths the program names (drive letters, backslashes, any letter case) onto host
// folders. The host file system is case-sensitive, so every component that already exists is matched
// against the real directory entry; this keeps "c:\AVGvirus.txt" and "c:\avgvirus.txt" one file.

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

class DriveMap {
public:
    // Letters are case-insensitive; an empty hostRoot removes the mapping.
    void setDrive(QChar letter, const QString& hostRoot);
    // Empty when the letter is not mapped.
    QString hostRoot(QChar letter) const;
    // Folders at the root of a drive that are those of another host folder: a path whose first
    // component names one of them (without regard to case) is mapped below sharedRoot instead.
    void shareFolders(QChar letter, const QString& sharedRoot, const QStringList& folders);

    // "c:\AVGvirus.txt" -> host path. Components that exist take their real spelling; the rest are
    // kept as written so that creating a new file creates exactly the name the program used. ".."
    // never climbs above the drive root. "\x" is taken on drive C:; any other path without a drive
    // letter comes back with its separators converted. An unmapped drive letter gives "".
    QString toHost(const QString& windowsPath) const;
    // A host path under a mapped root -> "C:\dir\file"; "" when no root holds it.
    QString toWindows(const QString& hostPath) const;

    // The name of the entry of hostDir that `name` denotes: the exact spelling when present, else the
    // first entry equal without regard to case; "" when none (or hostDir cannot be listed).
    static QString matchEntry(const QString& hostDir, const QString& name);

private:
    struct SharedFolders {
        QString root;
        QStringList names;
    };
    // The host folder that holds the path below the drive's root, given as its components.
    QString rootFor(QChar letter, const QStringList& components) const;

    QMap<QChar, QString> m_roots;  // upper-case letter -> cleaned host folder
    QMap<QChar, SharedFolders> m_shared;
};

}  // namespace platform
