/*
 * Moves the program's settings between settings() and the store's tables through RecordSet,
 * reopening the store before each read or write. Readers take the first row (READSCHEDULE takes
 * every row) and stop at the first column they cannot read, so fields read before it keep their
 * new values and later ones keep their old. Most writers put values into the first row through
 * recordSave, and RESETPASSWORD sets the outcome itself, so lastSave() and saved() report the last
 * write. Option and energy-schedule readers can also tick the administrator form's check boxes
 * through a hook; with no hook set, only the settings change.
 */
#include "store/ACCDATA.h"

#include "platform/Platform.h"

#include "store/InstallSettings.h"
#include "store/OptionColumns.h"
#include "store/PasswordForm.h"
#include "store/RecordSet.h"
#include "store/ScheduleColumns.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "store/StoreConnection.h"

namespace store {

namespace {

using SaveResult = RecordSet::SaveResult;
using ColumnValue = RecordSet::ColumnValue;

// A function-local static, so the hook exists at its first use; it stays empty until
// setAdminBoxHook stores one.
ACCDATA::AdminBoxHook& adminBoxHook() {
    static ACCDATA::AdminBoxHook s_hook;
    return s_hook;
}

void setAdminBox(const char* checkBoxName, int value) {
    if (adminBoxHook()) adminBoxHook()(QLatin1String(checkBoxName), value);
}

// The box SHOWENERGYSCHEDULE ticks when the stored energy-schedule column does not hold one.
constexpr const char* kSchedulerBox = "Check19";

// Starts as Failed, so lastSave() reports Failed before any write has run.
ACCDATA::SaveOutcome g_lastSave = ACCDATA::SaveOutcome::Failed;

// Every writer ends here, so that lastSave() tells the outcome of the last one.
SaveResult recordSave(SaveResult result) {
    switch (result) {
        case SaveResult::Saved:
            g_lastSave = ACCDATA::SaveOutcome::Saved;
            break;
        case SaveResult::NoRow:
            g_lastSave = ACCDATA::SaveOutcome::NoRow;
            break;
        case SaveResult::Failed:
            g_lastSave = ACCDATA::SaveOutcome::Failed;
            break;
    }
    return result;
}

ColumnValue integerColumn(QLatin1String column, qint16 value) { return {column, QVariant(int(value))}; }

// One integer column per day, in day order: columns[0] gets plan[0], through columns[6] and
// plan[6].
void savePlan(QLatin1String table, const QLatin1String (&columns)[kDaysInWeek], const ScanPlan& plan) {
    ACCDATA::OPENDB();
    std::vector<ColumnValue> values;
    for (int day = 0; day < kDaysInWeek; ++day) values.push_back(integerColumn(columns[day], qint16(plan[day])));
    recordSave(RecordSet::saveFirstRow(table, values));
}

// READOPTIONS passes false and SHOWOPTIONS passes true. Only a column that holds one changes
// anything: its flag is set to 1 and, with tickBoxes, its boxes are ticked. A flag whose column
// holds anything else keeps its current value, so this never clears a flag.
void readOptions(bool tickBoxes) {
    ACCDATA::OPENDB();
    RecordSet rs;
    if (!rs.open(schema::kWinmain) || !rs.next()) return;
    Settings& s = settings();
    for (const OptionColumn& option : kOptionColumns) {
        const auto one = rs.holdsOne(option.ordinal);
        // An unreadable column ends the read, and the options after it are left as they were.
        if (!one) return;
        if (!*one) continue;
        // An anti-virus option clears the settings' anti-virus choice before its own flag is set.
        if (option.antiVirus()) s.clearAntiVirus();
        s.*option.flag = 1;
        if (!tickBoxes) continue;
        for (const char* box : option.boxes) {
            if (box) setAdminBox(box, 1);
        }
    }
}

// Day d comes from ordinal d + 1, so ordinal 0 is never read. If ordinal 3 cannot be read, plan[0]
// and plan[1] are already replaced and plan[2] through plan[6] keep their values.
void readPlan(QLatin1String table, ScanPlan& plan) {
    ACCDATA::OPENDB();
    RecordSet rs;
    if (!rs.open(table) || !rs.next()) return;
    for (int day = 0; day < kDaysInWeek; ++day) {
        const auto code = rs.integer(day + 1);
        if (!code) return;
        plan[day] = ScanTypeCode(*code);
    }
}

}  // namespace

void ACCDATA::setAdminBoxHook(AdminBoxHook hook) { adminBoxHook() = std::move(hook); }

ACCDATA::SaveOutcome ACCDATA::lastSave() { return g_lastSave; }

bool ACCDATA::saved() { return g_lastSave == SaveOutcome::Saved; }

void ACCDATA::OPENDB() { StoreConnection::reopen(); }

void ACCDATA::READUSER() {
    OPENDB();
    RecordSet rs;
    if (!rs.open(schema::kUserdata) || !rs.next()) return;
    const auto empty = rs.isEmpty(schema::kAccountNameOrdinal);
    // An empty account name, or one that cannot be read, leaves all three settings unchanged.
    if (!empty || *empty) return;
    Settings& s = settings();
    const auto name = rs.text(schema::kAccountNameOrdinal);
    if (!name) return;
    s.AccountName = *name;
    const auto password = rs.text(schema::kPasswordOrdinal);
    if (!password) return;
    s.AdminPassword = *password;
    const auto eula = rs.text(schema::kEulaOrdinal);
    if (!eula) return;
    s.EulaAccepted = *eula;
}

void ACCDATA::SAVEPASSWORD() {
    OPENDB();
    recordSave(RecordSet::saveFirstRow(schema::kUserdata,
                                       {{schema::kPasswordColumn, RecordSet::textValue(settings().AdminPassword)}}));
}

void ACCDATA::RESETPASSWORD() {
    // Set to Failed first, so each early return below reports Failed unless a case sets another
    // outcome.
    g_lastSave = SaveOutcome::Failed;
    // The machine's settings service makes the factory password's form itself, from its own
    // installation settings, for an administrator only.
    if (auto* service = platform::get().settings) {
        // Done and NoRow are recorded, and any other outcome stays Failed. This path never opens
        // the store itself.
        switch (service->resetPassword()) {
            case platform::SettingsService::Outcome::Done:
                g_lastSave = SaveOutcome::Saved;
                READUSER();
                break;
            case platform::SettingsService::Outcome::NoRow:
                g_lastSave = SaveOutcome::NoRow;
                break;
            default:
                break;
        }
        return;
    }
    OPENDB();
    {
        RecordSet rs;
        if (!rs.open(schema::kUserdata)) return;
        if (!rs.next()) {
            // No account: there is no password to reset, however writable the database is.
            g_lastSave = SaveOutcome::NoRow;
            return;
        }
    }
    const QString hash = makePasswordHash(InstallSettings::current().factoryAdminPassword());
    // An empty hash skips the write, and the outcome stays Failed.
    if (hash.isEmpty()) return;
    if (recordSave(RecordSet::saveFirstRow(schema::kUserdata, {{schema::kPasswordColumn, hash}})) !=
        SaveResult::Saved) {
        return;
    }
    // Reread so that settings().AdminPassword holds the stored hash; READUSER does this only for a
    // row with an account name.
    READUSER();
}

void ACCDATA::SAVEEULA() {
    OPENDB();
    recordSave(RecordSet::saveFirstRow(schema::kUserdata,
                                       {{schema::kEulaColumn, RecordSet::textValue(settings().EulaAccepted)}}));
}

namespace {

// One text column per kScheduleColumns entry, read through its member pointer from that entry's
// day of WeekSchedule.
std::vector<ColumnValue> scheduleDayValues() {
    const Settings& s = settings();
    std::vector<ColumnValue> values;
    for (const ScheduleColumn& column : kScheduleColumns) {
        values.emplace_back(column.column, RecordSet::textValue(s.WeekSchedule.day(column.day).*column.text));
    }
    return values;
}

}  // namespace

void ACCDATA::SAVESCHEDULE() {
    OPENDB();
    std::vector<ColumnValue> values = scheduleDayValues();
    // Only this writer stores WeekendOff; SAVESCHEDULEDAYS leaves the stored weekend column as it
    // was.
    values.push_back(integerColumn(schema::kWeekendColumn, settings().WeekendOff));
    recordSave(RecordSet::saveFirstRow(schema::kSchedule, values));
}

void ACCDATA::SAVESCHEDULEDAYS() {
    OPENDB();
    recordSave(RecordSet::saveFirstRow(schema::kSchedule, scheduleDayValues()));
}

void ACCDATA::READSCHEDULE() {
    OPENDB();
    RecordSet rs;
    if (!rs.open(schema::kSchedule)) return;
    Settings& s = settings();
    while (rs.next()) {
        // A row is taken by its first text; the last row taken wins.
        if (rs.isNull(kScheduleColumns.front().ordinal)) continue;
        for (const ScheduleColumn& column : kScheduleColumns) {
            const auto text = rs.text(column.ordinal);
            // An unreadable column ends the read partway through a row, and that row's earlier
            // days are already overwritten.
            if (!text) return;
            s.WeekSchedule.day(column.day).*column.text = *text;
        }
        const auto weekend = rs.integer(schema::kWeekendOrdinal);
        if (!weekend) return;
        s.WeekendOff = *weekend;
    }
}

void ACCDATA::READOPTIONS() { readOptions(false); }

void ACCDATA::SHOWOPTIONS() { readOptions(true); }

// Writes every flag's current value, zeros included, unlike readOptions, which only sets flags to
// 1.
void ACCDATA::SAVEOPTIONS() {
    OPENDB();
    std::vector<ColumnValue> values;
    for (const OptionColumn& option : kOptionColumns) {
        values.push_back(integerColumn(QLatin1String(option.column), settings().*option.flag));
    }
    recordSave(RecordSet::saveFirstRow(schema::kWinmain, values));
}

void ACCDATA::SAVESHUTDOWN() {
    OPENDB();
    // The column name comes from the option table at compile time, so it matches the column
    // SAVEOPTIONS writes for this flag.
    constexpr QLatin1String kShutdownColumn{optionColumn(&OptionFlags::ReplaceShutdownDialog).column};
    recordSave(
        RecordSet::saveFirstRow(schema::kWinmain, {integerColumn(kShutdownColumn, settings().ReplaceShutdownDialog)}));
}

void ACCDATA::SHOWENERGYSCHEDULE() {
    OPENDB();
    RecordSet rs;
    if (!rs.open(schema::kWinmain) || !rs.next()) return;
    const auto off = rs.holdsOne(schema::kEnergyScheduleOrdinal);
    if (!off) return;
    // A stored one means the scheduler is off: the box gets 0 and SchedulerOff gets 1. Any other
    // value gives the box 1 and SchedulerOff 0.
    setAdminBox(kSchedulerBox, *off ? 0 : 1);
    settings().SchedulerOff = *off ? 1 : 0;
}

void ACCDATA::SAVEENERGYSCHEDULE() {
    OPENDB();
    recordSave(RecordSet::saveFirstRow(schema::kWinmain,
                                       {integerColumn(schema::kEnergyScheduleColumn, settings().SchedulerOff)}));
}

// Both scan plans share readPlan and savePlan, each with its own table and column set.
void ACCDATA::READAVSCAN() { readPlan(schema::kAvScan, settings().AvScanPlan); }

void ACCDATA::SAVEAVSCAN() { savePlan(schema::kAvScan, schema::kAvScanColumns, settings().AvScanPlan); }

void ACCDATA::READDEFSCAN() { readPlan(schema::kDefScan, settings().DefenderScanPlan); }

void ACCDATA::SAVEDEFSCAN() { savePlan(schema::kDefScan, schema::kDefScanColumns, settings().DefenderScanPlan); }

}  // namespace store
