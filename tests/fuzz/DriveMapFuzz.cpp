// Windows paths mapped onto host folders: whatever a path's text, it lands inside its drive's folder
// (never above it and never in a sibling folder), and finds an existing entry in any letter case.

#include "FuzzCheck.h"

#include "platform/DriveMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Two drives with a few entries, beside a sibling folder whose name begins like drive C's.
struct Drives {
    QTemporaryDir temp;
    QString c = temp.path() + QStringLiteral("/drive_c");
    QString d = temp.path() + QStringLiteral("/drive_d");
    platform::DriveMap map;

    Drives() {
        for (const char* dir : {"/drive_c/Program Files/Lullmeter/bin", "/drive_c/WINDOWS/system32", "/drive_c/a b",
                                "/drive_c2/outside", "/drive_d/Data"})
            QDir().mkpath(temp.path() + QLatin1String(dir));
        for (const char* file : {"/drive_c/AVGvirus.txt", "/drive_c/Dup.txt", "/drive_c/dup.txt",
                                 "/drive_c/Program Files/Lullmeter/bin/user", "/drive_d/Data/x.log"})
            QFile(temp.path() + QLatin1String(file)).open(QIODevice::WriteOnly);
        map.setDrive(u'c', c);
        map.setDrive(u'D', d);
    }
};

// The drive folder a path names, "" for an unmapped letter; null for a path on no drive.
QString driveFolderOf(const Drives& drives, const QString& path) {
    const bool letter = path.size() >= 2 && path.at(1) == u':' && path.at(0).unicode() < 128 && path.at(0).isLetter();
    if (!letter && !path.startsWith(u'\\')) return QString();
    const QChar drive = letter ? path.at(0).toUpper() : QChar(u'C');
    if (drive == u'C') return drives.c;
    if (drive == u'D') return drives.d;
    return QStringLiteral("");
}

QString flippedAsciiCase(QString text) {
    for (QChar& c : text) {
        if (c.unicode() < 128 && c.isLower())
            c = c.toUpper();
        else if (c.unicode() < 128 && c.isUpper())
            c = c.toLower();
    }
    return text;
}

void check(const Drives& drives, const QString& path) {
    const QString host = drives.map.toHost(path);
    const QString folder = driveFolderOf(drives, path);
    if (folder.isNull()) {
        FUZZ_REQUIRE(host == QString(path).replace(u'\\', u'/'), fuzz::shown(path) + " -> " + fuzz::shown(host));
        return;
    }
    if (folder.isEmpty()) {
        FUZZ_REQUIRE(host.isEmpty(), fuzz::shown(path) + " -> " + fuzz::shown(host));
        return;
    }
    // Inside the drive's folder, and already clean: no "." or ".." left for the host to climb with.
    FUZZ_REQUIRE((host == folder || host.startsWith(folder + u'/')) && host == QDir::cleanPath(host),
                 fuzz::shown(path) + " -> " + fuzz::shown(host));
    FUZZ_REQUIRE(drives.map.toWindows(host).left(1) == drives.map.toWindows(folder).left(1),
                 fuzz::shown(path) + " -> " + fuzz::shown(drives.map.toWindows(host)));
    // Names match without regard to case: an existing entry is found however the path spells it.
    if (QFile::exists(host)) {
        const QString flipped = drives.map.toHost(flippedAsciiCase(path));
        FUZZ_REQUIRE(QFile::exists(flipped), fuzz::shown(path) + " -> " + fuzz::shown(flipped));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Drives drives;
    for (const QString& text : fuzz::textsOf(data, size)) {
        check(drives, text);
        // The same text below a drive, so that most inputs test the mapping itself.
        check(drives, QStringLiteral("c:\\") + text);
    }
    return 0;
}
