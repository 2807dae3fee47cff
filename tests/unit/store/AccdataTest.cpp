/*
 * Checks the ACCDATA procedures that move the program's Settings to and from the userdata,
 * schedule, winmain, AVSCAN and DEFSCAN tables in the fixture's database. Each test arranges cells
 * with setCell or exec, puts known values into Settings fields, calls readers or writers, and then
 * compares fields, cells, the boxes recorded in m_boxes, or a snapshot of the registered settings
 * variables. The cases pin down how readers handle Null, unconvertible and out-of-range values,
 * which row's values end up in memory, and that a missing database or a refused write leaves state
 * untouched and is reported through lastSave.
 */
#include "StoreFixture.h"

#include "runtime/Registry.h"
#include "store/InstallSettings.h"
#include "store/PasswordForm.h"
#include "store/ScheduleColumns.h"

#include <QFile>
#include <QSettings>

using namespace store;

namespace {

// Table names shared by setCell, cell, rowCount and the trigger statements below.
const QString kUserdata = QStringLiteral("userdata");
const QString kSchedule = QStringLiteral("schedule");
const QString kWinmain = QStringLiteral("winmain");

// The option flags in winmain's ordinal order, SECURITY to ZONEA.
QString optionFlags() {
    // One digit per flag as long as each flag is 0 or 1; with only SweepCa set the result is
    // "00000000000010", the thirteenth digit.
    const Settings& s = settings();
    QString out;
    for (qint16 flag : {s.UpdateSecurity, s.UpdateSoftware, s.UpdateDrivers, s.MaintCleanup, s.MaintDefrag,
                        s.MaintTuneup, s.SweepDefender, s.SweepSophos, s.SweepMcAfee, s.SweepNorton, s.SweepAvg,
                        s.ReplaceShutdownDialog, s.SweepCa, s.SweepZoneAlarm}) {
        out += QString::number(flag);
    }
    return out;
}

// Writes through pointers to the same fourteen fields, in the same order, so a case can start from
// all 0 or all 1.
void setAllOptionFlags(qint16 value) {
    Settings& s = settings();
    for (qint16* flag : {&s.UpdateSecurity, &s.UpdateSoftware, &s.UpdateDrivers, &s.MaintCleanup, &s.MaintDefrag,
                         &s.MaintTuneup, &s.SweepDefender, &s.SweepSophos, &s.SweepMcAfee, &s.SweepNorton, &s.SweepAvg,
                         &s.ReplaceShutdownDialog, &s.SweepCa, &s.SweepZoneAlarm}) {
        *flag = value;
    }
}

// Three texts per day followed by WeekendOff; over seven days that gives indices 0 to 20 for the
// days and 21 for WeekendOff, which the Null-schedule test relies on.
QStringList schedule() {
    QStringList out;
    for (const DaySchedule& day : settings().WeekSchedule) out << day.Start << day.Finish << day.Security;
    out << QString::number(settings().WeekendOff);
    return out;
}

// Sets each column's text through its member pointer to the prefix plus ordinal minus one, so the
// ordinal 1 column gets "w0" for prefix "w"; the Null-schedule test expects the column with
// ordinal n at position n-1 of schedule().
void setSchedule(const QString& prefix) {
    for (const ScheduleColumn& column : kScheduleColumns) {
        settings().WeekSchedule.day(column.day).*column.text = prefix + QString::number(column.ordinal - 1);
    }
}

// Every registered settings variable as the scenario runner sees it.
QStringList snapshot() {
    // Builds name=value in registry order, using "?" for a variable without a value, so two
    // snapshots are equal only when names, order and values all match.
    QStringList out;
    for (const QString& name : rt::Registry::instance().varNames()) {
        out << name + QLatin1Char('=') + rt::Registry::instance().var(name).value_or(QStringLiteral("?"));
    }
    return out;
}

}  // namespace

TEST_F(StoreFixture, DeliveredDatabaseReadsAsTheFactorySettings) {
    // Starting at 1 means the expected 0 afterwards shows that SHOWENERGYSCHEDULE really wrote the
    // switch.
    settings().SchedulerOff = 1;
    ACCDATA::READUSER();
    ACCDATA::READSCHEDULE();
    ACCDATA::READOPTIONS();
    ACCDATA::SHOWENERGYSCHEDULE();
    ACCDATA::READAVSCAN();
    ACCDATA::READDEFSCAN();

    const Settings& s = settings();
    EXPECT_EQ(s.AccountName, QStringLiteral("ADMIN"));
    EXPECT_EQ(s.AdminPassword, QLatin1String(kFixtureHash));
    EXPECT_EQ(s.EulaAccepted, QStringLiteral("0"));
    for (const DaySchedule& day : s.WeekSchedule) {
        EXPECT_EQ(day.Start, QStringLiteral("19:00"));
        EXPECT_EQ(day.Finish, QStringLiteral("05:00"));
        EXPECT_EQ(day.Security, QStringLiteral("2"));
    }
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(int(s.AvScanPlan[day]), 0);
        EXPECT_EQ(int(s.DefenderScanPlan[day]), 0);
    }
    EXPECT_EQ(s.WeekendOff, 0);
    EXPECT_EQ(s.SchedulerOff, 0);
    EXPECT_EQ(optionFlags(), QStringLiteral("00000000000000"));
}

// cells go to the first winmain row, flagsBefore fills all fourteen flags before the read, and
// flagsAfter is the expected optionFlags() string.
struct OptionCase {
    const char* name;
    std::vector<std::pair<const char*, QVariant>> cells;
    qint16 flagsBefore;
    const char* flagsAfter;  // SECURITY .. ZONEA
};

class ReadOptions : public StoreFixture, public testing::WithParamInterface<OptionCase> {};

TEST_P(ReadOptions, AppliesColumnsHoldingOne) {
    for (const auto& [column, value] : GetParam().cells) setCell(kWinmain, QLatin1String(column), value);
    setAllOptionFlags(GetParam().flagsBefore);
    ACCDATA::READOPTIONS();
    EXPECT_EQ(optionFlags(), QLatin1String(GetParam().flagsAfter));
}

// SophosThenCa leaves only SweepCa set, so a later antivirus column clears an earlier one, and
// ZONEA beats AVGAV the same way. Starting from all 1, a single MCAFEEAV gives 11111110100100:
// Sophos, Norton, Avg, Ca and ZoneAlarm are cleared while McAfee and Defender stay. Zeros clear
// nothing. Null and 2 both count as not 1. In UnconvertibleStops, SOFTWARE is taken, DEFRAG "x"
// ends the read, and ZONEA is never reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOptions,
    testing::Values(OptionCase{"SophosThenCa", {{"SOPHOSAV", 1}, {"innav", 1}}, 0, "00000000000010"},
                    OptionCase{"ZoneAlarmWinsOverAvg", {{"AVGAV", 1}, {"ZONEA", 1}}, 0, "00000000000001"},
                    OptionCase{"AntiVirusColumnClearsFlagsInMemory", {{"MCAFEEAV", 1}}, 1, "11111110100100"},
                    OptionCase{"ZerosLeaveFlagsOn", {}, 1, "11111111111111"},
                    OptionCase{"NullIsNotOne", {{"SECURITY", QVariant()}, {"SHUTDOWN", 1}}, 0, "00000000000100"},
                    OptionCase{"TwoIsNotOne", {{"DRIVERS", 2}, {"DYNAMIC", 1}}, 0, "00000100000000"},
                    // A value that does not convert ends the read; the columns before it are taken.
                    OptionCase{"UnconvertibleStops",
                               {{"SOFTWARE", 1}, {"DEFRAG", QStringLiteral("x")}, {"ZONEA", 1}},
                               0,
                               "01000000000000"}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

// All three columns hold 1: three boxes are recorded in this order, the McAfee and shutdown flags
// (digits 9 and 12) come on, and SchedulerOff stays 0, so SHOWOPTIONS does not set the scheduler
// switch.
TEST_F(StoreFixture, ShowOptionsTicksOnlyTheBoxesOfColumnsHoldingOne) {
    setCell(kWinmain, QStringLiteral("MCAFEEAV"), 1);
    setCell(kWinmain, QStringLiteral("SHUTDOWN"), 1);
    setCell(kWinmain, QStringLiteral("ENERGYSCHEDULE"), 1);
    ACCDATA::SHOWOPTIONS();
    const std::vector<std::pair<QString, int>> expected{
        {QStringLiteral("Check20"), 1}, {QStringLiteral("Check21"), 1}, {QStringLiteral("Check22"), 1}};
    EXPECT_EQ(m_boxes, expected);
    EXPECT_EQ(optionFlags(), QStringLiteral("00000000100100"));
    EXPECT_EQ(settings().SchedulerOff, 0);
}

// stored goes into ENERGYSCHEDULE; schedulerOff and check19 are the expected switch value and box
// state.
struct EnergyCase {
    const char* name;
    QVariant stored;
    qint16 schedulerOff;
    int check19;
};

class ShowEnergySchedule : public StoreFixture, public testing::WithParamInterface<EnergyCase> {};

TEST_P(ShowEnergySchedule, OnlyOneSwitchesTheSchedulerOff) {
    setCell(kWinmain, QStringLiteral("ENERGYSCHEDULE"), GetParam().stored);
    // Starts at the opposite of the expected value, so each case shows that the procedure wrote
    // the switch.
    settings().SchedulerOff = GetParam().schedulerOff ? 0 : 1;
    ACCDATA::SHOWENERGYSCHEDULE();
    EXPECT_EQ(settings().SchedulerOff, GetParam().schedulerOff);
    const std::vector<std::pair<QString, int>> expected{{QStringLiteral("Check19"), GetParam().check19}};
    EXPECT_EQ(m_boxes, expected);
}

// Only a stored 1 turns the scheduler off and clears Check19; Null, 0 and 2 all give 0 and a
// ticked box.
INSTANTIATE_TEST_SUITE_P(Cases, ShowEnergySchedule,
                         testing::Values(EnergyCase{"One", 1, 1, 0}, EnergyCase{"Null", QVariant(), 0, 1},
                                         EnergyCase{"Zero", 0, 0, 1}, EnergyCase{"Two", 2, 0, 1}),
                         [](const testing::TestParamInfo<EnergyCase>& info) { return info.param.name; });

// Traced: the rows are read in order, row 2 overwrites row 1 with 21:30 and WEEKEND 1, and the
// Null start of row 3 ends the read, so row 2's values remain in memory.
TEST_F(StoreFixture, ScheduleWritesTheFirstRowAndReadsTheLastTakenRow) {
    addCopyOfFirstRow(kSchedule);
    addCopyOfFirstRow(kSchedule);
    setCell(kSchedule, QStringLiteral("MONSTART"), QStringLiteral("21:30"), 2);
    setCell(kSchedule, QStringLiteral("WEEKEND"), 1, 2);
    setCell(kSchedule, QStringLiteral("MONSTART"), QVariant(), 3);  // not taken
    setSchedule(QStringLiteral("w"));
    settings().WeekSchedule.security(Sunday) = QString();  // never read: stored as an empty text, not as Null
    settings().WeekendOff = 1;

    ACCDATA::SAVESCHEDULE();
    EXPECT_EQ(cell(kSchedule, QStringLiteral("MONSTART"), 1), QStringLiteral("w0"));
    EXPECT_EQ(cell(kSchedule, QStringLiteral("SUNSEC"), 1), QStringLiteral(""));
    // The writer stores WeekendOff as a number in row 1 only.
    EXPECT_EQ(cell(kSchedule, QStringLiteral("WEEKEND"), 1), 1);
    // Row 2 is left alone, which is why the read that follows still takes 21:30 from it.
    EXPECT_EQ(cell(kSchedule, QStringLiteral("MONSTART"), 2), QStringLiteral("21:30"));

    ACCDATA::READSCHEDULE();
    EXPECT_EQ(settings().WeekSchedule.start(Monday), QStringLiteral("21:30"));
    EXPECT_EQ(settings().WeekSchedule.finish(Monday), QStringLiteral("05:00"));
    EXPECT_EQ(settings().WeekendOff, 1);

    // With the second row gone, the saved first row is what reads back.
    exec(QStringLiteral("DELETE FROM schedule WHERE MONSTART = '21:30'"));
    // Clears memory so the values that follow can come only from the table; the rows left are the
    // saved row 1 and the Null row, which ends the read after row 1.
    resetSettings();
    ACCDATA::READSCHEDULE();
    EXPECT_EQ(settings().WeekSchedule.start(Monday), QStringLiteral("w0"));
    EXPECT_EQ(settings().WeekSchedule.security(Sunday), QStringLiteral(""));
    EXPECT_EQ(settings().WeekendOff, 1);
}

TEST_F(StoreFixture, NullInATakenScheduleRowKeepsEarlierColumnsAndStops) {
    addCopyOfFirstRow(kSchedule);
    setCell(kSchedule, QStringLiteral("TUEFIN"), QVariant(), 1);
    setCell(kSchedule, QStringLiteral("MONSTART"), QStringLiteral("22:00"), 2);
    setSchedule(QStringLiteral("old"));
    settings().WeekendOff = 1;

    ACCDATA::READSCHEDULE();
    // Trace: row 1's Monday start, finish and security and Tuesday's start (indices 0 to 3) hold
    // the delivered values; the Null TUEFIN at index 4 stops everything, so Tuesday's finish
    // onward and WeekendOff keep their old values and row 2's 22:00 is never read.
    QStringList expected = schedule();
    expected[0] = QStringLiteral("19:00");
    expected[1] = QStringLiteral("05:00");
    expected[2] = QStringLiteral("2");
    expected[3] = QStringLiteral("19:00");
    for (int i = 4; i < 21; ++i) expected[i] = QStringLiteral("old") + QString::number(i);
    expected[21] = QStringLiteral("1");
    EXPECT_EQ(schedule(), expected);
}

// cells are written to the first userdata row, emptyTable deletes every row, and the last three
// fields are the expected values after READUSER.
struct UserCase {
    const char* name;
    std::vector<std::pair<const char*, QVariant>> cells;
    bool emptyTable;
    const char* account;
    const char* password;
    const char* eula;
};

class ReadUser : public StoreFixture, public testing::WithParamInterface<UserCase> {};

TEST_P(ReadUser, TakesColumnsUntilTheFirstFailure) {
    for (const auto& [column, value] : GetParam().cells) setCell(kUserdata, QLatin1String(column), value);
    if (GetParam().emptyTable) exec(QStringLiteral("DELETE FROM userdata"));
    settings().AccountName = QStringLiteral("old");
    settings().AdminPassword = QStringLiteral("old");
    settings().EulaAccepted = QStringLiteral("old");
    ACCDATA::READUSER();
    EXPECT_EQ(settings().AccountName, QLatin1String(GetParam().account));
    EXPECT_EQ(settings().AdminPassword, QLatin1String(GetParam().password));
    EXPECT_EQ(settings().EulaAccepted, QLatin1String(GetParam().eula));
}

// Fields are filled in order: account, password, EULA. An empty or Null ACCNAME stops before
// anything is assigned, a Null password keeps the account but nothing after it, a Null EULA keeps
// the first two, and with no row all three keep "old".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadUser,
    testing::Values(
        UserCase{"Delivered", {{"LICEULA", QStringLiteral("1")}}, false, "ADMIN", "$lullmeter$fixture", "1"},
        UserCase{"EmptyAccountName", {{"ACCNAME", QStringLiteral("")}}, false, "old", "old", "old"},
        UserCase{"NullAccountName", {{"ACCNAME", QVariant()}}, false, "old", "old", "old"},
        UserCase{"NullPassword", {{"UPASSWORD", QVariant()}}, false, "ADMIN", "old", "old"},
        UserCase{"NullEula", {{"LICEULA", QVariant()}}, false, "ADMIN", "$lullmeter$fixture", "old"},
        UserCase{"NoRow", {}, true, "old", "old", "old"}),
    [](const testing::TestParamInfo<UserCase>& info) { return info.param.name; });

// With no row, no writer inserts one, and RESETPASSWORD touches neither AdminPassword nor
// AccountName.
TEST_F(StoreFixture, UserWritersDoNothingOnAnEmptyTable) {
    exec(QStringLiteral("DELETE FROM userdata"));
    settings().AdminPassword = QStringLiteral("typed");
    settings().EulaAccepted = QStringLiteral("1");
    ACCDATA::SAVEPASSWORD();
    ACCDATA::SAVEEULA();
    ACCDATA::RESETPASSWORD();
    EXPECT_EQ(rowCount(kUserdata), 0);
    EXPECT_EQ(settings().AdminPassword, QStringLiteral("typed"));
    EXPECT_EQ(settings().AccountName, QString());
}

// The factory password comes from install.ini; RESETPASSWORD stores a hash of it, copies that hash
// into AdminPassword and sets AccountName, and passwordMatches confirms the hash against the plain
// text, comma included.
TEST_F(StoreFixture, ResetPasswordStoresTheSaltedFactoryPasswordAndReadsItBack) {
    QSettings ini(m_files.programHostFolder() + QStringLiteral("/install.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Installation/FactoryAdminPassword"), QStringLiteral("Werk,Pass"));
    ini.sync();
    settings().AdminPassword = QStringLiteral("typed");

    ACCDATA::RESETPASSWORD();
    const QString stored = cell(kUserdata, QStringLiteral("UPASSWORD")).toString();
    EXPECT_TRUE(isPasswordHash(stored)) << stored.toStdString();
    EXPECT_EQ(settings().AdminPassword, stored);
    EXPECT_EQ(settings().AccountName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(passwordMatches(stored, QStringLiteral("Werk,Pass")));

    // SAVEPASSWORD stores the variable exactly as it is.
    settings().AdminPassword = QStringLiteral("Plain Old");
    ACCDATA::SAVEPASSWORD();
    EXPECT_EQ(cell(kUserdata, QStringLiteral("UPASSWORD")), QStringLiteral("Plain Old"));
}

// Each key falls back on its own: setting DatabasePassword changes only that value, and a new
// current() call sees the file's change.
TEST_F(StoreFixture, InstallSettingsFallBackToTheirDefaults) {
    const InstallSettings defaults = InstallSettings::current();
    EXPECT_EQ(defaults.databasePassword(), QStringLiteral("tovrask"));
    EXPECT_EQ(defaults.factoryAdminPassword(), QStringLiteral("QUOBIX"));

    QSettings ini(m_files.programHostFolder() + QStringLiteral("/install.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Installation/DatabasePassword"), QStringLiteral("geheim"));
    ini.sync();
    EXPECT_EQ(InstallSettings::current().databasePassword(), QStringLiteral("geheim"));
    EXPECT_EQ(InstallSettings::current().factoryAdminPassword(), QStringLiteral("QUOBIX"));
}

// badColumn names Thursday's column and badValue is what gets stored there.
struct PlanCase {
    const char* name;
    const char* table;
    const char* badColumn;  // the fourth day
    QVariant badValue;
};

class ReadPlan : public StoreFixture, public testing::WithParamInterface<PlanCase> {};

// Monday to Wednesday hold 2, 1 and 3 and every day starts at 9, so the expected 2,1,3,9,9,9,9
// shows that the read stops at Thursday and leaves Thursday and the days after it unchanged.
TEST_P(ReadPlan, KeepsEarlierDaysAndLeavesLaterOnesOnFailure) {
    const bool av = QLatin1String(GetParam().table) == QLatin1String("AVSCAN");
    const QString table = QLatin1String(GetParam().table);
    const QString prefix = av ? QStringLiteral("AV") : QStringLiteral("DEF");
    setCell(table, prefix + QStringLiteral("MON"), 2);
    setCell(table, prefix + QStringLiteral("TUE"), 1);
    setCell(table, prefix + QStringLiteral("WED"), 3);
    setCell(table, QLatin1String(GetParam().badColumn), GetParam().badValue);
    ScanPlan& plan = av ? settings().AvScanPlan : settings().DefenderScanPlan;
    for (auto& day : plan) day = ScanTypeCode(9);

    av ? ACCDATA::READAVSCAN() : ACCDATA::READDEFSCAN();
    const std::vector<ScanTypeCode> expected{ScanTypeCode(2), ScanTypeCode(1), ScanTypeCode(3), ScanTypeCode(9),
                                             ScanTypeCode(9), ScanTypeCode(9), ScanTypeCode(9)};
    EXPECT_EQ(std::vector<ScanTypeCode>(plan.begin(), plan.end()), expected);
}

// 32768 and -32769 lie one step outside the signed 16-bit range of -32768 to 32767, so the
// overflow cases fail just as Null and text do.
INSTANTIATE_TEST_SUITE_P(Cases, ReadPlan,
                         testing::Values(PlanCase{"AvNull", "AVSCAN", "AVTHU", QVariant()},
                                         PlanCase{"AvText", "AVSCAN", "AVTHU", QStringLiteral("Full")},
                                         PlanCase{"DefOverflow", "DEFSCAN", "DEFTHU", 32768},
                                         PlanCase{"DefUnderflow", "DEFSCAN", "DEFTHU", -32769}),
                         [](const testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

TEST_F(StoreFixture, SavedSettingsReadBack) {
    Settings& s = settings();
    setSchedule(QStringLiteral("t"));
    s.WeekendOff = 1;
    s.EulaAccepted = QStringLiteral("1");
    s.UpdateDrivers = 1;
    s.SweepNorton = 1;
    s.ReplaceShutdownDialog = 1;
    s.SchedulerOff = 1;
    for (int day = 0; day < 7; ++day) {
        s.AvScanPlan[day] = ScanTypeCode(day % 3);
        // Defender codes start at -32768, so the lower end of the range has to survive the round
        // trip.
        s.DefenderScanPlan[day] = ScanTypeCode(-32768 + day);
    }
    ACCDATA::SAVEEULA();
    ACCDATA::SAVESCHEDULE();
    ACCDATA::SAVEOPTIONS();
    ACCDATA::SAVEAVSCAN();
    ACCDATA::SAVEDEFSCAN();
    // Only SAVEENERGYSCHEDULE writes the scheduler switch.
    EXPECT_EQ(cell(kWinmain, QStringLiteral("ENERGYSCHEDULE")), 0);
    ACCDATA::SAVEENERGYSCHEDULE();
    // SAVEOPTIONS already stored 1; the expected round trip of 0 shows that SAVESHUTDOWN writes
    // this flag.
    s.ReplaceShutdownDialog = 0;
    ACCDATA::SAVESHUTDOWN();

    registerSettingsVars();
    const QStringList saved = snapshot();
    resetSettings();
    ACCDATA::READUSER();
    ACCDATA::READSCHEDULE();
    ACCDATA::READOPTIONS();
    ACCDATA::SHOWENERGYSCHEDULE();
    ACCDATA::READAVSCAN();
    ACCDATA::READDEFSCAN();
    // READUSER brings back account and password values that none of these writers stored; clearing
    // them limits the comparison to what was saved.
    settings().AccountName.clear();
    settings().AdminPassword.clear();
    EXPECT_EQ(snapshot(), saved);
}

TEST_F(StoreFixture, MissingDatabaseLeavesEverythingAsItWas) {
    registerSettingsVars();
    ASSERT_TRUE(rt::Registry::instance().var(QStringLiteral("DefenderScanPlan")));
    // A scan plan shows up in the registry as its seven day codes separated by commas.
    EXPECT_EQ(*rt::Registry::instance().var(QStringLiteral("AvScanPlan")), QStringLiteral("0,0,0,0,0,0,0"));
    Settings& s = settings();
    setSchedule(QStringLiteral("m"));
    s.AdminPassword = QStringLiteral("kept");
    s.SchedulerOff = 1;
    s.AvScanPlan[Sunday] = ScanTypeCode::Full;
    setAllOptionFlags(1);
    // With the file removed, every procedure must leave variables, boxes and disk alone; the final
    // check also shows that none of them creates the database again.
    m_db.close();
    ASSERT_TRUE(QFile::remove(m_databasePath));
    const QStringList before = snapshot();

    for (auto* procedure :
         {&ACCDATA::READUSER, &ACCDATA::SAVEPASSWORD, &ACCDATA::RESETPASSWORD, &ACCDATA::SAVEEULA,
          &ACCDATA::SAVESCHEDULE, &ACCDATA::READSCHEDULE, &ACCDATA::READOPTIONS, &ACCDATA::SHOWOPTIONS,
          &ACCDATA::SAVEOPTIONS, &ACCDATA::SAVESHUTDOWN, &ACCDATA::SHOWENERGYSCHEDULE, &ACCDATA::SAVEENERGYSCHEDULE,
          &ACCDATA::READAVSCAN, &ACCDATA::SAVEAVSCAN, &ACCDATA::READDEFSCAN, &ACCDATA::SAVEDEFSCAN}) {
        procedure();
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(QFile::exists(m_databasePath));
}

// lastSave() tells each writer's outcome, so that the console never takes a refused write for a
// success and the reset switch can say why nothing was written.
TEST_F(StoreFixture, LastSaveTellsHowTheLastWriterEnded) {
    using Outcome = ACCDATA::SaveOutcome;
    // Each writer is paired with the table it updates, so the trigger can refuse exactly that
    // writer.
    const std::vector<std::pair<void (*)(), QString>> writers{{&ACCDATA::SAVEPASSWORD, kUserdata},
                                                              {&ACCDATA::SAVEEULA, kUserdata},
                                                              {&ACCDATA::RESETPASSWORD, kUserdata},
                                                              {&ACCDATA::SAVESCHEDULE, kSchedule},
                                                              {&ACCDATA::SAVEOPTIONS, kWinmain},
                                                              {&ACCDATA::SAVESHUTDOWN, kWinmain},
                                                              {&ACCDATA::SAVEENERGYSCHEDULE, kWinmain},
                                                              {&ACCDATA::SAVEAVSCAN, QStringLiteral("AVSCAN")},
                                                              {&ACCDATA::SAVEDEFSCAN, QStringLiteral("DEFSCAN")}};
    // Gives SAVEPASSWORD a value to write.
    settings().AdminPassword = QStringLiteral("kept");
    for (const auto& [writer, table] : writers) {
        writer();
        EXPECT_EQ(ACCDATA::lastSave(), Outcome::Saved);
        EXPECT_TRUE(ACCDATA::saved());
        // A table that refuses every change, as a write-protected database does.
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'read-only'); END")
                 .arg(table));
        // The trigger aborts the update, so lastSave reports Failed and saved() is false; it is
        // dropped before the next pair because every pair reuses the name refuse.
        writer();
        EXPECT_EQ(ACCDATA::lastSave(), Outcome::Failed);
        EXPECT_FALSE(ACCDATA::saved());
        exec(QStringLiteral("DROP TRIGGER refuse"));
    }

    // No row to write, and no database at all.
    exec(QStringLiteral("DELETE FROM userdata"));
    for (auto* writer : {&ACCDATA::SAVEPASSWORD, &ACCDATA::RESETPASSWORD}) {
        // SAVEDEFSCAN still has a row and sets the outcome to Saved, so the NoRow that follows
        // must come from the writer just called.
        ACCDATA::SAVEDEFSCAN();
        writer();
        EXPECT_EQ(ACCDATA::lastSave(), Outcome::NoRow);
        EXPECT_FALSE(ACCDATA::saved());
    }
    // With no database file at all, writers report Failed rather than NoRow.
    m_db.close();
    ASSERT_TRUE(QFile::remove(m_databasePath));
    for (auto* writer : {&ACCDATA::SAVESCHEDULE, &ACCDATA::RESETPASSWORD}) {
        writer();
        EXPECT_EQ(ACCDATA::lastSave(), Outcome::Failed);
    }
}
