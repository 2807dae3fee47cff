#include "platform/DriveMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace Qt::StringLiterals;

namespace {

class DriveMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        m_root = m_temp.path() + u"/drive_c"_s;
        ASSERT_TRUE(QDir().mkpath(m_root + u"/program files/lullmeter/BIN"_s));
        touch(u"AVGvirus.txt"_s);
        touch(u"program files/lullmeter/BIN/data.mde"_s);
        touch(u"Dup.txt"_s);
        touch(u"dup.txt"_s);
        m_drives.setDrive(u'c', m_root);
    }

    void touch(const QString& relative) {
        QFile file(m_root + u'/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString host(const QString& relative) const { return relative.isEmpty() ? m_root : m_root + u'/' + relative; }

    QTemporaryDir m_temp;
    QString m_root;
    platform::DriveMap m_drives;
};

TEST_F(DriveMapTest, DriveLettersAreCaseInsensitive) {
    EXPECT_EQ(m_drives.hostRoot(u'C'), m_root);
    EXPECT_EQ(m_drives.hostRoot(u'c'), m_root);
    EXPECT_EQ(m_drives.hostRoot(u'D'), QString());
    m_drives.setDrive(u'C', QString());
    EXPECT_EQ(m_drives.toHost(uR"(C:\AVGvirus.txt)"_s), QString());
}

TEST_F(DriveMapTest, ToHostMatchesExistingComponentsWithoutRegardToCase) {
    const std::vector<std::pair<QString, QString>> cases = {
        {uR"(c:\AVGvirus.txt)"_s, host(u"AVGvirus.txt"_s)},
        {uR"(c:\avgvirus.txt)"_s, host(u"AVGvirus.txt"_s)},
        {u"C:/AVGVIRUS.TXT"_s, host(u"AVGvirus.txt"_s)},
        {uR"(C:\Program Files\Lullmeter\bin\data.mde)"_s, host(u"program files/lullmeter/BIN/data.mde"_s)},
        {uR"(C:\PROGRAM FILES/Lullmeter\\Bin\)"_s, host(u"program files/lullmeter/BIN"_s)},
        // An exact spelling wins over a case-insensitive one.
        {uR"(c:\dup.txt)"_s, host(u"dup.txt"_s)},
        {uR"(c:\Dup.txt)"_s, host(u"Dup.txt"_s)},
        // Names that do not exist yet are kept as written, below the respelled existing part.
        {uR"(c:\New\File.txt)"_s, host(u"New/File.txt"_s)},
        {uR"(c:\Program Files\New\Sub\x.LOG)"_s, host(u"program files/New/Sub/x.LOG"_s)},
        {uR"(c:\New\..\Program Files\.\lullmeter)"_s, host(u"program files/lullmeter"_s)},
        // ".." stops at the drive root.
        {uR"(c:\..\..\avgvirus.txt)"_s, host(u"AVGvirus.txt"_s)},
        {uR"(c:\Program Files\..\..\..\AVGVIRUS.txt)"_s, host(u"AVGvirus.txt"_s)},
        {uR"(C:\)"_s, host(QString())},
        {u"C:"_s, host(QString())},
        {u"c:\\.."_s, host(QString())},
        // Rooted without a drive: drive C:. Relative: only the separators change.
        {uR"(\avgvirus.txt)"_s, host(u"AVGvirus.txt"_s)},
        {uR"(bin\data.mde)"_s, u"bin/data.mde"_s},
        {uR"(D:\x.txt)"_s, QString()},
    };
    for (const auto& [windowsPath, expected] : cases) {
        SCOPED_TRACE(windowsPath.toStdString());
        EXPECT_EQ(m_drives.toHost(windowsPath), expected);
    }
}

TEST_F(DriveMapTest, ToWindowsReversesTheMapping) {
    const QString dataFile = m_drives.toHost(uR"(C:\Program Files\Lullmeter\bin\data.mde)"_s);
    EXPECT_EQ(m_drives.toWindows(dataFile), uR"(C:\program files\lullmeter\BIN\data.mde)"_s);
    EXPECT_EQ(m_drives.toWindows(m_drives.toHost(uR"(c:\New\File.txt)"_s)), uR"(C:\New\File.txt)"_s);
    EXPECT_EQ(m_drives.toWindows(m_root), uR"(C:\)"_s);
    EXPECT_EQ(m_drives.toWindows(m_root + u"/x/../y/"_s), uR"(C:\y)"_s);

    // A sibling folder whose name merely starts like the root is not on the drive.
    EXPECT_EQ(m_drives.toWindows(m_root + u"x/a.txt"_s), QString());
    EXPECT_EQ(m_drives.toWindows(m_temp.path()), QString());

    // A drive nested inside another wins for the paths it holds.
    m_drives.setDrive(u'd', m_root + u"/program files"_s);
    EXPECT_EQ(m_drives.toWindows(dataFile), uR"(D:\lullmeter\BIN\data.mde)"_s);
    EXPECT_EQ(m_drives.toWindows(host(u"AVGvirus.txt"_s)), uR"(C:\AVGvirus.txt)"_s);
}

}  // namespace

// A user's own drive shows the machine's installed programs: those folders are another drive's.
TEST_F(DriveMapTest, SharedFoldersAreTakenFromTheirOwnRootWhateverTheCase) {
    const QString machine = m_temp.path() + u"/machine"_s;
    ASSERT_TRUE(QDir().mkpath(machine + u"/WINDOWS/system32"_s));
    ASSERT_TRUE(QDir().mkpath(machine + u"/Program Files/Windows Defender"_s));
    m_drives.shareFolders(u'C', machine, {u"Program Files"_s, u"WINDOWS"_s});
    EXPECT_EQ(m_drives.toHost(u"C:\\windows\\SYSTEM32\\defrag"_s), machine + u"/WINDOWS/system32/defrag"_s);
    EXPECT_EQ(m_drives.toHost(u"c:\\PROGRAM FILES\\Windows Defender\\MpCmdRun.exe"_s),
              machine + u"/Program Files/Windows Defender/MpCmdRun.exe"_s);
    EXPECT_EQ(m_drives.toHost(u"c:\\WINDOWS"_s), machine + u"/WINDOWS"_s);
    // Anything else is the drive's own, also where a path only passes through a shared folder.
    EXPECT_EQ(m_drives.toHost(u"c:\\avgvirus.txt"_s), host(u"AVGvirus.txt"_s));
    EXPECT_EQ(m_drives.toHost(u"c:\\WINDOWS\\..\\sophos.log"_s), host(u"sophos.log"_s));
    EXPECT_EQ(m_drives.toHost(u"c:\\temp"_s), host(u"temp"_s));
    EXPECT_EQ(m_drives.toHost(u"c:\\"_s), m_root);
    m_drives.shareFolders(u'C', QString(), {});
    EXPECT_EQ(m_drives.toHost(u"c:\\WINDOWS\\system32"_s), host(u"WINDOWS/system32"_s));
}
