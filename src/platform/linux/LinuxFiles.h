#pragma once
#include "platform/DriveMap.h"
#include "platform/Files.h"

#include <utility>
#include <vector>

namespace linuxbackend {

// Drive C: is a host folder; the program folder "C:\Program Files\Lullmeter" is wherever the
// executables really are, which need not be below that drive.
class LinuxFiles : public platform::Files {
public:
    // The folders where programs are installed on drive C: ("Program Files", "WINDOWS"), which a
    // user's own drive takes from the machine's.
    static const QStringList kMachineFolders;

    // machineDriveCRoot: where the drive is a user's own, the machine's drive C:, whose installed
    // programs the user's drive shows; empty when the drive is not a user's own.
    LinuxFiles(const QString& programFolderHost, const QString& driveCRoot, const QString& machineDriveCRoot = {});

    QString hostPath(const QString& windowsPath) override;
    QString programFolder() override;
    // "C:\Program Files\Lullmeter\bin\data.mde (/usr/local/lib/lullmeter/bin/data.mde)".
    QString nameInMessages(const QString& windowsPath) override;

    const platform::DriveMap& drives() const { return m_drives; }
    const QString& programFolderHost() const { return m_programFolderHost; }
    // A path inside the program folder becomes its host path; every other text is returned as is.
    QString resolveProgramFolder(const QString& windowsPath) const;
    // One file of the program folder kept elsewhere on the host: `programFolderPath` relative to the
    // program folder ("bin\\maint.inf"), matched without regard to case.
    void mapFile(const QString& programFolderPath, const QString& hostPath);

private:
    platform::DriveMap m_drives;
    platform::DriveMap m_programDrive;  // the program folder as the root of a private drive
    QString m_programFolderHost;
    std::vector<std::pair<QString, QString>> m_mappedFiles;  // program-folder path, host path
};

}  // namespace linuxbackend
