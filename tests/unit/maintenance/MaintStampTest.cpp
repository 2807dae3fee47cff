/*
 * Tests the maintenance stamp. WriteMaintStamp writes the virtual wall clock as one quoted line
 * with the machine's regional separators. ReadMaintStamp reads it back, and CheckMaintRecent sets
 * state().MaintenanceRecent from it. A stamp counts as none if it is missing, owned by another
 * user, or a link. Writing replaces a link at the stamp's name instead of writing through it.
 * MainWindowFixture supplies the virtual clock and the simulated machine, whose hostPath maps
 * Windows paths to host files.
 */
#include "../core/MainWindowFixture.h"

#include "maintenance/MaintStamp.h"
#include "platform/linux/LinuxSystem.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <set>
#include <utility>

namespace {

class MaintStampTest : public MainWindowFixture {
protected:
    // The stamp needs the program folder's bin folder. The test that uses the plain fixture lacks
    // it and expects no stamp.
    void SetUp() override {
        MainWindowFixture::SetUp();
        QDir().mkpath(m_machine->hostPath(sim::Machine::programFolderWindows() + QStringLiteral("\\bin")));
    }
};

// An empty array when the file cannot be opened, so a missing stamp compares as empty.
QByteArray stampFile(sim::Machine& machine) {
    QFile file(machine.hostPath(maintenance::maintStampPath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The 23 bytes are two quotes, the 19 characters of "14/12/2026 19:05:07", and CR LF.
TEST_F(MaintStampTest, WrittenStampIsOneQuotedLineOfTwentyThreeBytesAndReadsBackAsRecent) {
    m_runtime.setWallClock(QDateTime(QDate(2026, 12, 14), QTime(19, 5, 7)));
    maintenance::WriteMaintStamp();
    EXPECT_EQ(stampFile(*m_machine), QByteArray("\"14/12/2026 19:05:07\"\r\n"));
    // Cleared first, so that the 1 below comes from this check.
    state().MaintenanceRecent = 0;
    maintenance::CheckMaintRecent();
    EXPECT_EQ(state().MaintenanceRecent, 1);
    // Each write replaces the file whole, with the separators in force.
    m_machine->setRegional(QLatin1Char('.'), QLatin1Char('-'));
    maintenance::WriteMaintStamp();
    EXPECT_EQ(stampFile(*m_machine), QByteArray("\"14.12.2026 19-05-07\"\r\n"));
}

TEST_F(MaintStampTest, AStampAnotherUserLeftCountsAsNoneAndALinkAtItsNameIsReplacedNotWrittenThrough) {
    // Giving the file to another user with chown needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    const QString stamp = m_machine->hostPath(maintenance::maintStampPath());
    m_runtime.setWallClock(QDateTime(QDate(2026, 12, 14), QTime(19, 5, 7)));
    {
        QFile file(stamp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"31/12/2099 23:59:59\"\r\n");
    }
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(stamp).constData(), kNobody, kNobody), 0);
    maintenance::CheckMaintRecent();
    EXPECT_EQ(state().MaintenanceRecent, 0) << "a stamp in the future from another user keeps no maintenance away";

    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("secret"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("root's own\n");
    }
    // The stamp's name becomes a link to a file elsewhere. Writing must leave that file as it was
    // and put a plain file at the stamp's name.
    ASSERT_TRUE(QFile::remove(stamp));
    ASSERT_TRUE(QFile::link(target, stamp));
    maintenance::CheckMaintRecent();
    EXPECT_EQ(state().MaintenanceRecent, 0);
    maintenance::WriteMaintStamp();
    QFile secret(target);
    ASSERT_TRUE(secret.open(QIODevice::ReadOnly));
    EXPECT_EQ(secret.readAll(), QByteArray("root's own\n"));
    EXPECT_FALSE(QFileInfo(stamp).isSymLink());
    EXPECT_EQ(stampFile(*m_machine), QByteArray("\"14/12/2026 19:05:07\"\r\n"));
}

TEST_F(MaintStampTest, ReadsBackToTheSecondWithTheSeparatorsOfEveryLocale) {
    const QDateTime written(QDate(2026, 12, 14), QTime(19, 5, 7));
    const auto check = [&](QChar date, QChar time, const QString& name) {
        m_machine->setRegional(date, time);
        m_runtime.setWallClock(written);
        maintenance::WriteMaintStamp();
        EXPECT_EQ(maintenance::ReadMaintStamp(), written) << name.toStdString();
        // With ASCII separators the line keeps its 23 bytes. With other separators the size
        // depends on their encoding, so only the read-back is checked.
        if (date.unicode() < 0x80 && time.unicode() < 0x80) {
            EXPECT_EQ(stampFile(*m_machine).size(), 23) << name.toStdString();
        }
    };
    // The host's separators as the linux backend takes them from each locale's short formats; the
    // stamp depends on the separators only, so each pair is tried once.
    std::set<std::pair<char16_t, char16_t>> tried;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QChar date = linuxbackend::LinuxSystem::separatorOf(locale.dateFormat(QLocale::ShortFormat), u'/');
        const QChar time = linuxbackend::LinuxSystem::separatorOf(locale.timeFormat(QLocale::ShortFormat), u':');
        // insert's second member is true only for a pair not seen before, so each pair of
        // separators is checked once.
        if (tried.insert({date.unicode(), time.unicode()}).second) check(date, time, locale.name());
    }
    // Separators outside Latin-1: a right-to-left mark, a Tibetan tsheg (Dzongkha's time).
    check(QChar(0x200F), u':', QStringLiteral("right-to-left mark"));
    check(u'-', QChar(0x0F0B), QStringLiteral("tsheg"));
}

// Written at 1:59. By 12:59:59 the starts of hours 2:00 through 12:00 have passed, eleven in all,
// so the stamp is still recent. At 13:00 the twelfth start has passed, and it is not.
TEST_F(MaintStampTest, TwelveHourBoundariesEndTheRecentStamp) {
    m_runtime.setWallClock(QDateTime(QDate(2026, 12, 14), QTime(1, 59)));
    maintenance::WriteMaintStamp();
    m_runtime.setWallClock(QDateTime(QDate(2026, 12, 14), QTime(12, 59, 59)));
    maintenance::CheckMaintRecent();
    EXPECT_EQ(state().MaintenanceRecent, 1);
    m_runtime.setWallClock(QDateTime(QDate(2026, 12, 14), QTime(13, 0)));
    maintenance::CheckMaintRecent();
    EXPECT_EQ(state().MaintenanceRecent, 0);
}

TEST_F(MainWindowFixture, WithoutItsFolderNoStampIsWritten) {
    maintenance::WriteMaintStamp();
    EXPECT_FALSE(QFile::exists(m_machine->hostPath(maintenance::maintStampPath())));
    maintenance::CheckMaintRecent();
    EXPECT_EQ(state().MaintenanceRecent, 0);
}

// 10:59 to 11:01 crosses one start of an hour. 0:00:30 to 11:59:30 crosses 1:00 through 11:00,
// eleven starts. When the second time is earlier, the count is negative: 15:00 back to 13:00 gives
// -2.
TEST(HourBoundaries, CountsStartsOfHours) {
    const QDate day(2026, 12, 14);
    EXPECT_EQ(maintenance::hourBoundaries(QDateTime(day, QTime(10, 59)), QDateTime(day, QTime(11, 1))), 1);
    EXPECT_EQ(maintenance::hourBoundaries(QDateTime(day, QTime(0, 0, 30)), QDateTime(day, QTime(11, 59, 30))), 11);
    EXPECT_EQ(maintenance::hourBoundaries(QDateTime(day, QTime(15, 0)), QDateTime(day, QTime(13, 0))), -2);
}

}  // namespace
