/*
 * Tests that platform::findProgram maps a program name to a host file. A bare name is looked for
 * in the given Windows folders in order, each reached through the DriveMap, and then in the host
 * folders. A name with a path is looked for only where it points. Matching ignores case, and the
 * ".exe" may be given or left out on either side. The fixture builds a C: drive and a hostbin
 * folder under one temporary folder, and each test checks a table of names and expected host
 * paths.
 */
#include "platform/CommandLine.h"
#include "platform/DriveMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace Qt::StringLiterals;

namespace {

// drive C: holds the program folder, the system directory and the Windows directory; a host folder
// stands for the PATH. Several names exist in more than one place so the search order shows.
class FindProgramTest : public ::testing::Test {
protected:
    // Some names are placed more than once so the order shows. powercfg is in system32 as .exe, in
    // WINDOWS without an extension and in hostbin. "powercfg" must therefore find the system32
    // file, because system32 comes before WINDOWS in the search.
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        m_drives.setDrive(u'C', m_temp.path() + u"/drive_c"_s);
        touch(u"drive_c/Program Files/Lullmeter/sollary"_s);
        touch(u"drive_c/Program Files/Lullmeter/Tool.EXE"_s);
        // A folder that carries a program's name, so a name match alone must not end the search.
        ASSERT_TRUE(QDir().mkpath(m_temp.path() + u"/drive_c/Program Files/Lullmeter/dironly.exe"_s));
        touch(u"drive_c/WINDOWS/system32/powercfg.exe"_s);
        touch(u"drive_c/WINDOWS/system32/sollary.exe"_s);
        touch(u"drive_c/WINDOWS/notepad.exe"_s);
        touch(u"drive_c/WINDOWS/powercfg"_s);
        touch(u"hostbin/lullhelper"_s);
        touch(u"hostbin/powercfg"_s);
        touch(u"hostbin/dironly"_s);
    }

    // Makes an empty file and any missing parent folders. A failed ASSERT here returns only from
    // this helper.
    void touch(const QString& relative) {
        const QString path = m_temp.path() + u'/' + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The search folders are passed in the order they are tried, and hostbin is the only host
    // folder.
    QString find(const QString& program) const {
        const QStringList searchDirs = {uR"(C:\Program Files\Lullmeter)"_s, uR"(C:\WINDOWS\system32)"_s,
                                        uR"(C:\WINDOWS)"_s};
        return platform::findProgram(program, m_drives, searchDirs, {m_temp.path() + u"/hostbin"_s});
    }

    QString host(const QString& relative) const { return m_temp.path() + u'/' + relative; }

    QTemporaryDir m_temp;
    platform::DriveMap m_drives;
};

// "SOLLARY" finds the extensionless Program Files file before system32's sollary.exe. "tool" finds
// Tool.EXE. "lullhelper.exe" is found only in hostbin. An empty name yields an empty string.
TEST_F(FindProgramTest, BareNamesFollowTheSearchOrder) {
    const std::vector<std::pair<QString, QString>> cases = {
        {u"sollary.exe"_s, host(u"drive_c/Program Files/Lullmeter/sollary"_s)},
        {u"SOLLARY"_s, host(u"drive_c/Program Files/Lullmeter/sollary"_s)},
        {u"tool"_s, host(u"drive_c/Program Files/Lullmeter/Tool.EXE"_s)},
        {u"powercfg"_s, host(u"drive_c/WINDOWS/system32/powercfg.exe"_s)},
        {u"POWERCFG.EXE"_s, host(u"drive_c/WINDOWS/system32/powercfg.exe"_s)},
        {u"Notepad"_s, host(u"drive_c/WINDOWS/notepad.exe"_s)},
        {u"lullhelper.exe"_s, host(u"hostbin/lullhelper"_s)},
        // A folder is not a program: the search goes on.
        {u"dironly.exe"_s, host(u"hostbin/dironly"_s)},
        {u"missing"_s, QString()},
        {u"missing.exe"_s, QString()},
        {QString(), QString()},
    };
    for (const auto& [program, expected] : cases) {
        // Names the failing case in the test output.
        SCOPED_TRACE(program.toStdString());
        EXPECT_EQ(find(program), expected);
    }
}

// "c:\windows\SYSTEM32\powercfg" gains its .exe, while "c:\windows\powercfg.exe" finds the file
// that has none. A path without a drive is taken on C:. The unmapped drive D:, a missing file and
// a folder all yield an empty string.
TEST_F(FindProgramTest, PathsGoThroughTheDriveMap) {
    const std::vector<std::pair<QString, QString>> cases = {
        {uR"(C:\Program Files\Lullmeter\sollary.exe)"_s, host(u"drive_c/Program Files/Lullmeter/sollary"_s)},
        {uR"(c:\windows\SYSTEM32\powercfg)"_s, host(u"drive_c/WINDOWS/system32/powercfg.exe"_s)},
        {uR"(c:\windows\powercfg.exe)"_s, host(u"drive_c/WINDOWS/powercfg"_s)},
        {uR"(\windows\notepad.exe)"_s, host(u"drive_c/WINDOWS/notepad.exe"_s)},
        // A path is looked up only where it points, never in the search folders.
        {uR"(C:\WINDOWS\lullhelper.exe)"_s, QString()},
        {uR"(C:\WINDOWS\system32\nothere.exe)"_s, QString()},
        {uR"(C:\Program Files\Lullmeter)"_s, QString()},
        {uR"(D:\sollary.exe)"_s, QString()},
    };
    for (const auto& [program, expected] : cases) {
        SCOPED_TRACE(program.toStdString());
        EXPECT_EQ(find(program), expected);
    }
}

}  // namespace
