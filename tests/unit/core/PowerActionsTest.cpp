/*
 * Drives the main window's power procedures on the simulated machine and checks its trace: what
 * was asked of the power platform, which log entries were written, and which timers were left set.
 * Procedures the window keeps to itself are reached through LullmeterTestSeam. MainWindowFixture
 * starts each test on a fresh machine in virtual time, so pauses cost nothing and times can be
 * checked exactly. The file also tests rt::PAUSE and the logged-user field readers, which need no
 * fixture.
 */
#include "LullmeterTestSeam.h"
#include "MainWindowFixture.h"

#include "core/FILEIO.h"
#include "runtime/Pause.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using PowerActionsTest = MainWindowFixture;

// With both modes refused, hibernate falls back to standby. The trace is compared whole, so the
// order and the exact wording of all four lines are fixed. Timer1 ends at 1000 ms, so the schedule
// check runs again.
TEST_F(PowerActionsTest, HibernateRefusedThenStandbyRefused) {
    m_machine->setPowerHibernate(sim::PowerMode::Refuse);
    m_machine->setPowerSuspend(sim::PowerMode::Refuse);
    const qint64 start = m_runtime.tickMs();
    core::LullmeterTestSeam::cmdHibernate_Click();
    EXPECT_EQ(trace(), (QStringList{
                           QStringLiteral("power hibernate refused"),
                           QStringLiteral("log 1 110 \"Lullmeter Failed to Hibernate - \""),
                           QStringLiteral("power suspend refused"),
                           QStringLiteral("log 1 110 \"Lullmeter Failed to Standby - \""),
                       }));
    EXPECT_EQ(main().Timer1.interval(), 1000);
    // Each attempt begins with its own five-second pause.
    EXPECT_GE(m_runtime.tickMs() - start, 10000);
}

// Where the platform says why it refuses, the refusals' entries end with its reason. (The simulated
// machine of the scenarios, as the Windows calls, gives none: the entries end in " - ".)
TEST_F(PowerActionsTest, RefusalEntriesEndWithThePlatformsReason) {
    // This reason text appears wherever an entry ends with the platform's reason. Without it the
    // entries end in " - ", as in the test above.
    const QString why = QStringLiteral("logind: this PC cannot hibernate");
    m_machine->setPowerRefusalReason(why);
    m_machine->setPowerHibernate(sim::PowerMode::Refuse);
    m_machine->setPowerSuspend(sim::PowerMode::Refuse);
    core::LullmeterTestSeam::cmdHibernate_Click();
    EXPECT_TRUE(trace().contains(QStringLiteral("log 1 110 \"Lullmeter Failed to Hibernate - %1\"").arg(why)))
        << trace().join(u'\n').toStdString();
    EXPECT_TRUE(trace().contains(QStringLiteral("log 1 110 \"Lullmeter Failed to Standby - %1\"").arg(why)));

    // A user is logged on and the PC can neither hibernate nor stand by: the energy save fails.
    m_machine->setPowerHibernate(sim::PowerMode::No);
    m_machine->setPowerSuspend(sim::PowerMode::No);
    // The open window and the user file are what make this the logged-on case. The file goes
    // through hostPath so that it is written inside the test's temporary drive. The expected entry
    // carries the reason twice, joined by "; ".
    m_machine->addWindow(QStringLiteral("Lullmate eve"));
    QFile user(platform::get().files->hostPath(core::loggedUserFilePath()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(user).path()));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("eve\r\n");
    user.close();
    m_machine->trace().clear();
    core::LullmeterTestSeam::SHUT1();
    EXPECT_TRUE(trace().contains(
        QStringLiteral("log 1 110 \"Lullmeter, Error T3. Failed to enter Energy Save - %1; %1\"").arg(why)))
        << trace().join(u'\n').toStdString();
}

// The machine sleeps for 3600 s of virtual time. The wake entry's time is the fixture's 12:00
// start, plus the five-second pause before the attempt, plus that hour, which gives 13:00:05.
// After waking, powercfg turns hibernation off, Timer1 is at 1000 ms again, and CountdownSeconds
// goes from 42 back to 0.
TEST_F(PowerActionsTest, WakeUpLogsAndResumesTheScheduleCheck) {
    m_machine->setPowerSleep(3600 * 1000);
    state().CountdownSeconds = 42;
    core::LullmeterTestSeam::cmdSuspend_Click();
    ASSERT_EQ(trace().size(), 3);
    EXPECT_EQ(trace()[0], QStringLiteral("power suspend"));
    EXPECT_EQ(trace()[1], QStringLiteral("log 2 110 \"Lullmeter, PC has been Powered UP @ 14/12/2026 13:00:05\""));
    EXPECT_EQ(trace()[2], QStringLiteral("process \"powercfg.exe /hibernate off\" style 0"));
    EXPECT_EQ(main().Timer1.interval(), 1000);
    EXPECT_EQ(state().CountdownSeconds, 0);
}

// The privilege error is logged first and the logoff is still requested. Because the machine does
// not obey it, the program goes on and writes a second entry with slightly different wording.
TEST_F(PowerActionsTest, ForceLogoutReportsThePrivilegeErrorAndStillLogsOff) {
    m_machine->setPrivilegeError(1300);
    m_machine->setPowerOffObeyed(false);
    core::LullmeterTestSeam::FORCELOGOUT();
    EXPECT_EQ(trace(), (QStringList{
                           QStringLiteral("log 1 110 \"Lullmeter, Permission to Logoff Failed, error 1300\""),
                           QStringLiteral("power logoff"),
                           QStringLiteral("log 1 110 \"Lullmeter, Permission to Logoff Failed error1300\""),
                       }));
}

// The clock starts two seconds before midnight and must end between 00:00:03 and 00:00:04 the next
// day, which is the five-second pause measured across the date change.
TEST_F(PowerActionsTest, PauseAcrossMidnight) {
    m_runtime.setWallClock(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58)));
    rt::PAUSE();
    const QDateTime now = m_runtime.now();
    EXPECT_EQ(now.date(), QDate(2026, 12, 15));
    EXPECT_GE(now.time(), QTime(0, 0, 3));
    EXPECT_LT(now.time(), QTime(0, 0, 4));
}

// The leading spaces are skipped and the field stops at a comma or line break. A double-quoted
// field keeps its comma, as "Smith, Jane" shows.
TEST(LoggedUserField, NameForms) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"Guest User\r\n", "Guest User"},    {"Guest,User\r\n", "Guest"},    {"\"Smith, Jane\",x\r\n", "Smith, Jane"},
        {"   Guest User\r\n", "Guest User"}, {"  \"Quoted\"\r\n", "Quoted"}, {"first\r\nsecond\r\n", "first"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::firstDelimitedField(QLatin1String(c.text)), QLatin1String(c.name)) << c.text;
}

// file.pos() bounds how much readFirstFieldBytes may read before the field is complete: 4096 bytes
// for a short name, 8192 for the 5000-byte quoted name, and 64 KiB when there is no delimiter,
// which yields a 65536-character name. The 8 MiB tail is never read.
TEST(LoggedUserField, ReadsOnlyAsFarAsTheFirstFieldGoes) {
    const QByteArray rest(8 * 1024 * 1024, 'y');
    const QByteArray longQuoted = '"' + QByteArray(5000, 'q') + "\"\r\n";
    const struct {
        QByteArray head;
        qsizetype nameSize;
        qint64 mostRead;
    } cases[] = {
        {"Guest User\r\n", 10, 4096},
        {"\"Smith,\r\nJane\",x\r\n", 6, 4096},  // a quote not closed on the first line ends with it
        {longQuoted, 5000, 2 * 4096},
        {QByteArray(), 64 * 1024, 64 * 1024},  // no delimiter anywhere: the read stops at its limit
    };
    for (const auto& c : cases) {
        QBuffer file;
        file.setData(c.head + rest);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString name = core::firstDelimitedField(QString::fromLocal8Bit(core::readFirstFieldBytes(file)));
        EXPECT_EQ(name.size(), c.nameSize) << c.head.left(20).constData();
        EXPECT_LE(file.pos(), c.mostRead) << c.head.left(20).constData();
    }
    // A file shorter than any limit and without a delimiter comes back whole.
    QBuffer shortFile;
    shortFile.setData("Guest");
    ASSERT_TRUE(shortFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(core::readFirstFieldBytes(shortFile), QByteArray("Guest"));
}

}  // namespace
