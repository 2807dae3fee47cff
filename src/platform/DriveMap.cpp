/*
 * Keeps drive letters mapped to host folders, plus per-letter root folders redirected to another
 * host folder, and converts paths both ways. toHost normalises a Windows path into components,
 * picks the root through rootFor, then asks matchEntry for the real spelling of each component
 * until one is missing. toWindows picks the longest mapped root that contains a host path.
 * setDrive and shareFolders store upper-case letters, and toHost upper-cases before looking up, so
 * rootFor always gets an upper-case key.
 */
#include "platform/DriveMap.h"

#include "platform/PlatformLog.h"

#include <QDir>
#include <QList>

namespace platform {

namespace {

bool hasDriveLetter(const QString& path) {
    // The ASCII test keeps a non-ASCII letter followed by a colon from counting as a drive.
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter() && path.at(0).unicode() < 128;
}

QString joinHost(const QString& dir, const QString& name) {
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

}  // namespace

// cleanPath makes "/srv/c/" and "/srv/c" the same root, which the prefix test in toWindows relies
// on.
void DriveMap::setDrive(QChar letter, const QString& hostRoot) {
    const QChar key = letter.toUpper();
    if (hostRoot.isEmpty())
        m_roots.remove(key);
    else
        m_roots.insert(key, QDir::cleanPath(hostRoot));
}

QString DriveMap::hostRoot(QChar letter) const { return m_roots.value(letter.toUpper()); }

void DriveMap::shareFolders(QChar letter, const QString& sharedRoot, const QStringList& folders) {
    if (sharedRoot.isEmpty() || folders.isEmpty())
        m_shared.remove(letter.toUpper());
    else
        m_shared.insert(letter.toUpper(), SharedFolders{QDir::cleanPath(sharedRoot), folders});
}

QString DriveMap::rootFor(QChar letter, const QStringList& components) const {
    const auto shared = m_shared.constFind(letter);
    if (shared != m_shared.constEnd() && !components.isEmpty() &&
        shared->names.contains(components.constFirst(), Qt::CaseInsensitive))
        return shared->root;
    return m_roots.value(letter);
}

// The exact spelling wins when "A" and "a" both exist. Otherwise the first case-insensitive match
// in listing order is returned.
QString DriveMap::matchEntry(const QString& hostDir, const QString& name) {
    const QStringList entries =
        QDir(hostDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.contains(name)) return name;
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return {};
}

QString DriveMap::toHost(const QString& windowsPath) const {
    QChar letter;
    QString rest;
    if (hasDriveLetter(windowsPath)) {
        letter = windowsPath.at(0).toUpper();
        rest = windowsPath.mid(2);
    } else if (windowsPath.startsWith(u'\\')) {
        letter = u'C';
        rest = windowsPath;
    } else {
        // Relative names and host paths ("/tmp/x") are not on any drive.
        return QString(windowsPath).replace(u'\\', u'/');
    }
    if (!m_roots.contains(letter)) {
        qCDebug(lcPlatform, "%s is on drive %c:, which has no host folder", qUtf8Printable(windowsPath),
                char(letter.unicode()));
        return {};
    }

    // Either slash separates; a plain split keeps the regular-expression engine out of the process.
    // ".." never climbs above the drive's root.
    QStringList components;
    // "c:\a\..\..\b" gives ["b"]: the second ".." finds the list empty and is dropped.
    for (const QString& component : QString(rest).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        if (component == u".") continue;
        if (component == u"..") {
            if (!components.isEmpty()) components.removeLast();
            continue;
        }
        components.append(component);
    }
    const QString root = rootFor(letter, components);
    QList<QString> parts;  // host spelling of each component below the root
    // In "c:\NewDir\File.txt" with no NewDir, "File.txt" is kept as written.
    bool matching = true;  // false once a component does not exist: nothing below it can be listed
    for (const QString& component : components) {
        QString spelled = component;
        if (matching) {
            const QString dir = parts.isEmpty() ? root : joinHost(root, parts.join(u'/'));
            const QString entry = matchEntry(dir, component);
            if (entry.isEmpty())
                matching = false;
            else
                spelled = entry;
        }
        parts.append(spelled);
    }
    // A path with no components, such as "C:\", maps to the root itself.
    return parts.isEmpty() ? root : joinHost(root, parts.join(u'/'));
}

QString DriveMap::toWindows(const QString& hostPath) const {
    const QString path = QDir::cleanPath(hostPath);
    QChar bestLetter;
    QString bestRoot;
    for (auto it = m_roots.cbegin(); it != m_roots.cend(); ++it) {
        const QString& root = it.value();
        // Requiring a slash after the root keeps "/srv/cd" out of root "/srv/c". With roots "/srv"
        // and "/srv/c", the path "/srv/c/x" goes to the longer one.
        const bool inside = path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (inside && root.size() > bestRoot.size()) {
            bestLetter = it.key();
            bestRoot = root;
        }
    }
    if (bestRoot.isEmpty()) return {};
    QString below = path.mid(bestRoot.size());
    if (below.startsWith(u'/')) below.remove(0, 1);
    // "/srv/c/a/b" under root "/srv/c" gives "C:\a\b", and the root itself gives "C:\".
    return QString(bestLetter) + QStringLiteral(":\\") + below.replace(u'/', u'\\');
}

}  // namespace platform
