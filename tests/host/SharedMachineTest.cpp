// A PC shared by several users, where the program is installed as the machine's service: nothing
// that one user places is run, read or written by root or by another user's instance. Root's side
// runs in this process; a user's instance is the identity probe, run as another user.
#include "../unit/platform/QStringPrinting.h"
#include "FakePolkit.h"
#include "OtherUser.h"
#include "PrivateBus.h"
#include "daemon/ServiceObject.h"
#include "daemon/SweepReports.h"
#include "maintenance/ReportCopy.h"
#include "platform/OwnFiles.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxProcesses.h"
#include "platform/linux/SystemService.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace hosttest {
namespace {

namespace ss = linuxbackend::systemservice;

constexpr uid_t kPlanter = kNobody;  // the user who plants
// kOtherUser: whose instance could be led to run or write it.
constexpr int kProbeWait_ms = 30000;

bool writeFile(const QString& path, const QByteArray& content, mode_t mode) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(content);
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool giveTo(const QString& path, uid_t user) {
    return ::lchown(QFile::encodeName(path).constData(), user, user) == 0;
}

bool link(const QString& target, const QString& at, uid_t owner) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0 && giveTo(at, owner);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The probe's lines, run as `user`.
QStringList probeAs(uid_t user, const QStringList& args) {
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runAs(probe, user);
    probe.start(QStringLiteral(IDENTITY_PROBE), args);
    if (!probe.waitForFinished(kProbeWait_ms)) return {QStringLiteral("probe did not finish")};
    QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (probe.exitCode() != 0) lines << QStringLiteral("probe status %1").arg(probe.exitCode());
    return lines;
}

// A folder that every user of the test can reach, with a drive C: in it.
class SharedMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
        ASSERT_TRUE(m_top.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(m_top.path()).constData(), 0755), 0);
        for (const QString& folder : {m_drive, m_programs, m_marks}) ASSERT_TRUE(QDir().mkpath(folder));
        // Each planted program leaves its mark here with the user it ran as.
        ASSERT_EQ(::chmod(QFile::encodeName(m_marks).constData(), 01777), 0);
    }

    // A program that says who ran it.
    bool plant(const QString& driveFile, uid_t owner) {
        const QString path = m_drive + u'/' + driveFile;
        const QString name = QFileInfo(path).fileName();
        if (!writeFile(path, QStringLiteral("#!/bin/sh\nid -u > '%1/%2'\n").arg(m_marks, name).toUtf8(), 0755))
            return false;
        // The folders it made on the way are the planter's too.
        for (QString folder = QFileInfo(path).path(); folder != m_drive; folder = QFileInfo(folder).path())
            if (!giveTo(folder, owner)) return false;
        return giveTo(path, owner);
    }

    QStringList marks() const { return QDir(m_marks).entryList(QDir::Files); }

    QTemporaryDir m_top;
    const QString m_drive = m_top.filePath(QStringLiteral("drive_c"));
    const QString m_programs = m_top.filePath(QStringLiteral("programs"));  // root's, with no stand-ins
    const QString m_marks = m_top.filePath(QStringLiteral("marks"));
};

// Every program below drive C: that the programs start, by the command line they start it with.
struct DriveProgram {
    const char* file;  // below drive C:
    const char* commandLine;
    bool console;  // started through the console runner
};

const DriveProgram kDrivePrograms[] = {
    {"WINDOWS/system32/defrag", "defrag c:\\ -f -v", false},
    {"WINDOWS/system32/cleanmgr", "cleanmgr /sagerun:11", false},
    {"WINDOWS/system32/RUNDLL32.EXE", "RUNDLL32.EXE advapi32.dll,ProcessIdleTasks", false},
    {"WINDOWS/system32/powercfg.exe", "powercfg.exe /hibernate on", false},
    {"WINDOWS/system32/mmc", "mmc C:\\WINDOWS\\system32\\eventvwr.msc /application", false},
    {"WINDOWS/regedit", "regedit /s \"C:\\Program Files\\Lullmeter\\bin\\SCD.reg\"", false},
    {"WINDOWS/st6unst.exe", "\"C:\\WINDOWS\\st6unst.exe\" -n \"C:\\Program Files\\Lullmeter\\ST6UNST.LOG\"", false},
    {"Program Files/Windows Defender/MpCmdRun.exe",
     "\"C:\\Program Files\\Windows Defender\\MpCmdRun.exe\" Scan -ScanType 1 -SignatureUpdate", false},
    {"program files/sophos/sophos anti-virus/sav32cli.exe",
     "\"c:\\program files\\sophos\\sophos anti-virus\\sav32cli.exe\" c: -sc -s -di -ss -oe -mbr -archive -p=c:\\sophos.log",
     false},
    {"Program Files/Grisoft/AVG7/avgscan.exe", "\"C:\\Program Files\\Grisoft\\AVG7\\avgscan.exe\" /scan c:\\ /qt", false},
    {"Program Files/CA/CA Internet Security Suite/ca anti-virus/caavcmdscan.exe",
     "\"C:\\Program Files\\CA\\CA Internet Security Suite\\ca anti-virus\\caavcmdscan.exe\" c:\\ /b /c /m", true},
    {"Program Files/McAfee/VirusScan Enterprise/csscan.exe",
     "\"C:\\Program Files\\McAfee\\VirusScan Enterprise\\csscan.exe\" c:\\ /defaultfiles", false},
    {"program files/zone labs/zonealarm/multiscan.exe", "\"c:\\program files\\zone labs\\zonealarm\\multiscan.exe\" c:\\",
     false},
};

// Root's instance of the program starting each command line; "started" or "refused" for each.
QStringList startAsRoot(const QString& programs, const QString& drive) {
    linuxbackend::LinuxFiles files(programs, drive);
    linuxbackend::LinuxProcesses processes(files);
    QStringList outcomes;
    for (const DriveProgram& program : kDrivePrograms) {
        const QString line = QString::fromUtf8(program.commandLine);
        if (program.console) {
            auto run = processes.startConsole(line);
            if (run)
                while (run->read(256)) {
                }
            outcomes << (run ? QStringLiteral("started") : QStringLiteral("refused"));
            continue;
        }
        const qint64 pid = processes.start(line, 0);
        if (pid != 0) {
            QEventLoop wait;
            processes.notifyEnded(pid, [&wait] { wait.quit(); });
            wait.exec();
        }
        outcomes << (pid ? QStringLiteral("started") : QStringLiteral("refused"));
    }
    return outcomes;
}

QStringList commandLines() {
    QStringList lines;
    for (const DriveProgram& program : kDrivePrograms)
        lines << (program.console ? QStringLiteral("console:") : QString()) + QString::fromUtf8(program.commandLine);
    return lines;
}

TEST_F(SharedMachineTest, WhatAnotherUserPutsOnDriveCIsRunNeitherByRootNorByAnotherUsersInstance) {
    // The drive as an earlier installation laid it out, open to every user as /var/tmp is.
    ASSERT_EQ(::chmod(QFile::encodeName(m_drive).constData(), 01777), 0);
    for (const DriveProgram& program : kDrivePrograms) ASSERT_TRUE(plant(QString::fromUtf8(program.file), kPlanter));

    const QStringList refused(static_cast<qsizetype>(std::size(kDrivePrograms)), QStringLiteral("refused"));
    EXPECT_EQ(startAsRoot(m_programs, m_drive), refused);
    const QStringList asUser = probeAs(kOtherUser, QStringList{QStringLiteral("start"), m_programs, m_drive} + commandLines());
    QStringList userOutcomes;
    for (const QString& line : asUser) userOutcomes << line.section(u' ', 0, 0);
    EXPECT_EQ(userOutcomes, refused) << asUser.join(u'\n').toStdString();
    EXPECT_EQ(marks(), QStringList()) << "a planted program ran";

    // Root's own file in a folder the planter made, and root's own folders that others may write
    // into without the sticky bit: still not run.
    QTemporaryDir other;
    const QString folderOfTheirs = m_drive + QStringLiteral("/WINDOWS/system32");
    ASSERT_TRUE(giveTo(folderOfTheirs + QStringLiteral("/defrag"), 0));
    EXPECT_EQ(startAsRoot(m_programs, m_drive).first(), QStringLiteral("refused"));
    for (QString folder = folderOfTheirs; folder != m_drive; folder = QFileInfo(folder).path()) {
        ASSERT_TRUE(giveTo(folder, 0));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    }
    EXPECT_EQ(startAsRoot(m_programs, m_drive).first(), QStringLiteral("refused"));
    EXPECT_EQ(marks(), QStringList());
}

TEST_F(SharedMachineTest, TheMachinesOwnProgramsAndAUsersOwnRunAsBefore) {
    for (const DriveProgram& program : kDrivePrograms) ASSERT_TRUE(plant(QString::fromUtf8(program.file), 0));
    const QStringList started(static_cast<qsizetype>(std::size(kDrivePrograms)), QStringLiteral("started"));
    EXPECT_EQ(startAsRoot(m_programs, m_drive), started);
    EXPECT_EQ(marks().size(), qsizetype(std::size(kDrivePrograms)));
    EXPECT_EQ(contentOf(m_marks + QStringLiteral("/defrag")), QByteArray("0\n"));

    // A user's instance starts the machine's programs, and its user's own.
    ASSERT_TRUE(QDir(m_marks).removeRecursively() && QDir().mkpath(m_marks));
    ASSERT_EQ(::chmod(QFile::encodeName(m_marks).constData(), 01777), 0);
    ASSERT_TRUE(plant(QStringLiteral("WINDOWS/system32/cleanmgr"), kOtherUser));
    ASSERT_TRUE(giveTo(m_drive + QStringLiteral("/WINDOWS/system32"), 0));
    ASSERT_TRUE(giveTo(m_drive + QStringLiteral("/WINDOWS"), 0));
    const QStringList asUser = probeAs(
        kOtherUser, {QStringLiteral("start"), m_programs, m_drive, QStringLiteral("defrag c:\\ -f -v"),
                     QStringLiteral("cleanmgr /sagerun:11")});
    EXPECT_EQ(asUser, (QStringList{QStringLiteral("started 0"), QStringLiteral("started 0")}));
    EXPECT_EQ(contentOf(m_marks + QStringLiteral("/defrag")), QByteArray::number(kOtherUser) + '\n');
}

// The files of the infection report where another user could have put a link or a file of theirs.
class SharedReportsTest : public SharedMachineTest {
protected:
    void SetUp() override {
        SharedMachineTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(::chmod(QFile::encodeName(m_drive).constData(), 01777), 0);
        // What the links lead to: a file only root reads, and a file of the other user's own.
        ASSERT_TRUE(writeFile(m_secret, "root's secret\n", 0600));
        ASSERT_TRUE(writeFile(m_usersFile, "the user's own\n", 0644));
        ASSERT_TRUE(giveTo(m_usersFile, kOtherUser));
    }

    QString drive(const char* name) const { return m_drive + u'/' + QLatin1String(name); }

    const QString m_secret = m_top.filePath(QStringLiteral("secret"));
    const QString m_usersFile = m_top.filePath(QStringLiteral("users-file"));
};

TEST_F(SharedReportsTest, ALinkAtAReportsNameLeadsToNothingWrittenOrRead) {
    // Root's check and the other user's: each with a raw report of its own and a link of the
    // planter's at the name of the copy.
    struct Case {
        uid_t user;
        const char* raw;
        const char* copy;
        QString victim;
    };
    const Case cases[] = {{0, "sophos.log", "sophosvirus.txt", m_secret},
                          {kOtherUser, "avg.log", "avgvirus.txt", m_usersFile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        ASSERT_TRUE(writeFile(drive(c.raw), ">>> Virus 'EICAR' found in file c:\\x\n", 0600));
        ASSERT_TRUE(giveTo(drive(c.raw), c.user));
        ASSERT_TRUE(link(c.victim, drive(c.copy), kPlanter));
        const QByteArray before = contentOf(c.victim);
        const QStringList outcome =
            c.user == 0 ? QStringList{maintenance::copyReport(drive(c.raw), drive(c.copy), [] { return true; }).outcome ==
                                              maintenance::ReportCopyResult::Made
                                          ? QStringLiteral("made")
                                          : QStringLiteral("failed")}
                        : probeAs(c.user, {QStringLiteral("copy"), drive(c.raw), drive(c.copy)});
        EXPECT_EQ(contentOf(c.victim), before) << outcome.join(u' ').toStdString();
        // Root replaces the planter's link in the sticky folder; the other user may not, and makes no copy.
        if (c.user == 0) {
            EXPECT_EQ(outcome, QStringList{QStringLiteral("made")});
            EXPECT_FALSE(QFileInfo(drive(c.copy)).isSymLink());
            EXPECT_EQ(contentOf(drive(c.copy)), contentOf(drive(c.raw)));
        } else {
            EXPECT_TRUE(outcome.value(0).startsWith(QStringLiteral("failed"))) << outcome.join(u' ').toStdString();
        }
    }

    // A raw report that is a link to root's secret, or another user's file: nothing is read.
    ASSERT_TRUE(link(m_secret, drive("mcafeevirus.log"), kPlanter));
    EXPECT_EQ(maintenance::copyReport(drive("mcafeevirus.log"), drive("mcafeevirus.txt"), [] { return true; }).outcome,
              maintenance::ReportCopyResult::Failed);
    ASSERT_TRUE(writeFile(drive("cavirus.log"), "\"is infected with the Planted virus\"\r\n", 0644));
    ASSERT_TRUE(giveTo(drive("cavirus.log"), kPlanter));
    EXPECT_EQ(maintenance::copyReport(drive("cavirus.log"), drive("cavirus.txt"), [] { return true; }).outcome,
              maintenance::ReportCopyResult::Failed);
    EXPECT_TRUE(probeAs(kOtherUser, {QStringLiteral("copy"), drive("cavirus.log"), drive("cavirus.txt")})
                    .value(0)
                    .startsWith(QStringLiteral("failed")));
    EXPECT_FALSE(QFile::exists(drive("mcafeevirus.txt")));
    EXPECT_FALSE(QFile::exists(drive("cavirus.txt")));

    // The CA report, which the program adds to itself, through a link of the planter's.
    ASSERT_TRUE(QFile::remove(drive("cavirus.log")));
    ASSERT_TRUE(link(m_usersFile, drive("cavirus.log"), kPlanter));
    EXPECT_TRUE(probeAs(kOtherUser, {QStringLiteral("append"), drive("cavirus.log"), QStringLiteral("\"found\"\r\n")})
                    .value(0)
                    .startsWith(QStringLiteral("refused")));
    QFile report;
    EXPECT_FALSE(platform::openOwnFileToAppend(report, drive("cavirus.log")));
    EXPECT_EQ(contentOf(m_usersFile), QByteArray("the user's own\n"));
}

// The privileged part on the private bus, which every user may call, with polkit's answer for
// whether the caller is the user at the machine.
class MachineServiceTest : public SharedMachineTest {
protected:
    void SetUp() override {
        SharedMachineTest::SetUp();
        if (IsSkipped()) return;
        if (!PrivateBus::instance().isRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        m_machineDrive = m_state.path() + u'/' + ss::kDriveCFolderName;
        ASSERT_TRUE(QDir().mkpath(m_machineDrive));
        ASSERT_TRUE(m_own.isValid());
        ASSERT_TRUE(giveTo(m_own.path(), kOtherUser));
    }

    void startService(bool userAtTheMachine) {
        m_service.reset();
        m_polkit.reset();
        m_polkit = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.PolicyKit1"));
        auto* polkit = new FakePolkit(m_log, false);
        if (userAtTheMachine) polkit->authorizeOnly = QStringList{QString(ss::kMaintenanceAction)};
        m_polkit->exportObject(QStringLiteral("/org/freedesktop/PolicyKit1/Authority"), polkit);
        m_service = std::make_unique<FakeService>(QString(ss::kBusName));
        ASSERT_TRUE(m_service->isReady());
        m_object = new lmdaemon::ServiceObject(m_service->connection(), m_programs, m_state.path());
        m_object->setRootTrusted(false);
        m_service->exportObject(QString(ss::kObjectPath), m_object);
    }

    QString stamp() const { return m_state.path() + u'/' + ss::kMaintStampFileName; }

    CallLog m_log;
    QTemporaryDir m_state;
    QTemporaryDir m_own;  // the other user's own drive C:
    QString m_machineDrive;
    std::unique_ptr<FakeService> m_polkit;
    std::unique_ptr<FakeService> m_service;
    lmdaemon::ServiceObject* m_object = nullptr;
};

TEST_F(MachineServiceTest, AStampSentOrPlantedByAUserDoesNotStopTheMaintenance) {
    // Planted where an earlier installation let every user write it: a date far ahead.
    ASSERT_TRUE(writeFile(stamp(), "\"31/12/2099 23:59:59\"\r\n", 0666));
    startService(false);
    EXPECT_FALSE(QFile::exists(stamp())) << "a stamp anyone could write proves no maintenance";

    // A user who is not at the machine, and a stamp of a caller's own choosing.
    EXPECT_EQ(probeAs(kPlanter, {QStringLiteral("stamp"), PrivateBus::instance().address()}),
              QStringList{QStringLiteral("refused")});
    QProcess send;
    send.setChildProcessModifier([] {
        if (::setgid(kPlanter) != 0 || ::setuid(kPlanter) != 0) ::_exit(127);
    });
    send.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--bus=") + PrivateBus::instance().address(), QStringLiteral("--print-reply"),
                QStringLiteral("--dest=") + ss::kBusName, QString(ss::kObjectPath),
                QString(ss::kInterface) + QStringLiteral(".StampMaintenance"), QStringLiteral("string:31/12/2099 23:59:59")});
    ASSERT_TRUE(send.waitForFinished(kProbeWait_ms));
    EXPECT_NE(send.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(stamp()));

    // The user at the machine reports a maintenance: the service stamps its own time, root's alone.
    startService(true);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(probeAs(kOtherUser, {QStringLiteral("stamp"), PrivateBus::instance().address()}),
              QStringList{QStringLiteral("stamped")});
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(stamp()).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    const QDateTime written = QDateTime::fromString(QString::fromUtf8(contentOf(stamp())).section(u'"', 1, 1),
                                                    QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    EXPECT_TRUE(written >= before && written <= QDateTime::currentDateTime()) << contentOf(stamp()).toStdString();
}

TEST_F(MachineServiceTest, TheNightsReportOfRootsSweepReachesTheNextSessionOnceAndAPlantedOneNever) {
    const QByteArray night = ">>> Virus 'EICAR-Test-File' found in file /home/a/eicar.com\n";
    ASSERT_TRUE(writeFile(m_machineDrive + QStringLiteral("/Sophos.log"), night, 0644));
    // Left by a user in the drive an earlier installation shared.
    ASSERT_TRUE(writeFile(m_machineDrive + QStringLiteral("/avg.log"), "Planted virus identified\n", 0644));
    ASSERT_TRUE(giveTo(m_machineDrive + QStringLiteral("/avg.log"), kPlanter));
    startService(false);
    // As before the program runs headless: root's instance sees none of it.
    m_object->sweepReports().hold();
    EXPECT_EQ(platform::ownFileSize(m_machineDrive + QStringLiteral("/Sophos.log")), -1);
    EXPECT_EQ(probeAs(kOtherUser, {QStringLiteral("take"), PrivateBus::instance().address(), m_own.path()}),
              QStringList{QStringLiteral("taken")})
        << "a user who is not at the machine gets nothing";

    startService(true);
    EXPECT_EQ(probeAs(kOtherUser, {QStringLiteral("take"), PrivateBus::instance().address(), m_own.path()}),
              (QStringList{QStringLiteral("sophos.log"), QStringLiteral("taken")}));
    const QString taken = m_own.filePath(QStringLiteral("sophos.log"));
    EXPECT_EQ(contentOf(taken), night);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(taken).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherUser) << "the report is the session's own, as after its own sweep";
    EXPECT_EQ(probeAs(kOtherUser, {QStringLiteral("take"), PrivateBus::instance().address(), m_own.path()}),
              QStringList{QStringLiteral("taken")})
        << "shown once";
    EXPECT_FALSE(QFile::exists(m_own.filePath(QStringLiteral("avg.log"))));
}

}  // namespace
}  // namespace hosttest
