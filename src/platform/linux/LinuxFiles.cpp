/*
 * Turns the Windows-style paths the program uses into host paths. A path in "C:\Program
 * Files\Lullmeter" goes first to a mapped file, else into a private drive P: rooted at the
 * executables' folder; any other path goes through the drive map of C:.
 */
#include "platform/linux/LinuxFiles.h"

namespace linuxbackend {

namespace {
const QChar kProgramLetter = u'P';
}

const QStringList LinuxFiles::kMachineFolders = {QStringLiteral("Program Files"), QStringLiteral("WINDOWS"),
                                                 QStringLiteral("Documents and Settings")};

LinuxFiles::LinuxFiles(const QString& programFolderHost, const QString& driveCRoot, const QString& machineDriveCRoot)
    : m_programFolderHost(programFolderHost) {
    m_drives.setDrive(u'C', driveCRoot);
    m_drives.shareFolders(u'C', machineDriveCRoot, kMachineFolders);
    m_programDrive.setDrive(kProgramLetter, programFolderHost);
}

QString LinuxFiles::programFolder() { return QStringLiteral("C:\\Program Files\\Lullmeter"); }

QString LinuxFiles::resolveProgramFolder(const QString& windowsPath) const {
    QString path = windowsPath;
    path.replace(u'/', u'\\');
    const QString prefix = QStringLiteral("C:\\Program Files\\Lullmeter");
    // Matched without regard to case, and only up to a separator: "...\LullmeterX" is returned
    // unchanged.
    if (!path.startsWith(prefix, Qt::CaseInsensitive)) return windowsPath;
    if (path.size() > prefix.size() && path.at(prefix.size()) != u'\\') return windowsPath;
    // For "C:/Program Files/Lullmeter/bin/x.dat" the part inside is "bin\x.dat", and the private
    // drive is asked for "P:\bin\x.dat".
    const QString inside = path.mid(prefix.size() + 1);
    for (const auto& [mapped, host] : m_mappedFiles)
        if (inside.compare(mapped, Qt::CaseInsensitive) == 0) return host;
    return m_programDrive.toHost(QString(kProgramLetter) + u':' + path.mid(prefix.size()));
}

void LinuxFiles::mapFile(const QString& programFolderPath, const QString& hostPath) {
    QString path = programFolderPath;
    path.replace(u'/', u'\\');
    m_mappedFiles.emplace_back(path, hostPath);
}

QString LinuxFiles::hostPath(const QString& windowsPath) {
    const QString inProgramFolder = resolveProgramFolder(windowsPath);
    // A changed text means the program folder answered; every other path goes to drive C:.
    if (inProgramFolder != windowsPath) return inProgramFolder;
    return m_drives.toHost(windowsPath);
}

QString LinuxFiles::nameInMessages(const QString& windowsPath) {
    const QString host = hostPath(windowsPath);
    return host.isEmpty() ? windowsPath : windowsPath + QStringLiteral(" (") + host + u')';
}

}  // namespace linuxbackend
