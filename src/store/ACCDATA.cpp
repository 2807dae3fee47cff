#include "store/ACCDATA.h"

#include "store/InstallSettings.h"
#include "store/PasswordForm.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "store/StoreConnection.h"

#include <array>

namespace store {

namespace {

using SaveResult = RecordSet::SaveResult;
using ColumnValue = RecordSet::ColumnValue;

ACCDATA::AdminBoxHook& adminBoxHook() {
    static ACCDATA::AdminBoxHook s_hook;
    return s_hook;
}

void setAdminBox(const char* checkBoxName, int value) {
    if (adminBoxHook()) adminBoxHook()(QLatin1String(checkBoxName), value);
}

// One option column of winmain: its flag, whether it belongs to the anti-virus group, and the
// boxes of the administration window that show it.
struct OptionColumn {
    int ordinal;
    qint16 Settings::*flag;
    bool antiVirus;
    std::array<const char*, 2> boxes;
};

// Ordinal order; a later anti-virus column holding 1 wins over an earlier one.
constexpr std::array<OptionColumn, 14> kOptionColumns = {{
    {2, &Settings::UpdateSecurity, false, {"Check13", nullptr}},
    {3, &Settings::UpdateSoftware, false, {"Check3", nullptr}},
    {4, &Settings::UpdateDrivers, false, {"Check14", nullptr}},
    {5, &Settings::MaintCleanup, false, {"Check11", nullptr}},
    {6, &Settings::MaintDefrag, false, {"Check12", nullptr}},
    {7, &Settings::MaintTuneup, false, {"Check15", nullptr}},
    {8, &Settings::SweepDefender, false, {"Check6", nullptr}},
    {9, &Settings::SweepSophos, true, {"Check5", nullptr}},
    {10, &Settings::SweepMcAfee, true, {"Check20", nullptr}},
    {11, &Settings::SweepNorton, true, {"Check7", nullptr}},
    {12, &Settings::SweepAvg, true, {"Check16", nullptr}},
    {13, &Settings::ReplaceShutdownDialog, false, {"Check21", "Check22"}},
    {14, &Settings::SweepCa, true, {"Check18", nullptr}},
    {15, &Settings::SweepZoneAlarm, true, {"Check4", nullptr}},
}};

constexpr std::array<qint16 Settings::*, 6> kAntiVirusGroup = {
    &Settings::SweepSophos, &Settings::SweepMcAfee, &Settings::SweepNorton,
    &Settings::SweepAvg,    &Settings::SweepCa,     &Settings::SweepZoneAlarm,
};

constexpr const char* kSchedulerBox = "Check19";

ColumnValue integerColumn(QLatin1String column, qint16 value) { return {column, QVariant(int(value))}; }

void savePlan(QLatin1String table, const QLatin1String (&columns)[schema::kPlanDayCount],
              const qint16 (&plan)[schema::kPlanDayCount]) {
    ACCDATA::OPENDB();
    std::vector<ColumnValue> values;
    for (int day = 0; day < schema::kPlanDayCount; ++day) values.push_back(integerColumn(columns[day], plan[day]));
    RecordSet::saveFirstRow(table, values);
}

void readOptions(bool tickBoxes) {
    ACCDATA::OPENDB();
    RecordSet rs;
    if (!rs.open(schema::kWinmain) || !rs.next()) return;
    Settings& s = settings();
    for (const OptionColumn& column : kOptionColumns) {
        const auto one = rs.holdsOne(column.ordinal);
        if (!one) return;
        if (!*one) continue;
        if (column.antiVirus) {
            for (auto flag : kAntiVirusGroup) s.*flag = 0;
        }
        s.*column.flag = 1;
        if (!tickBoxes) continue;
        for (const char* box : column.boxes) {
            if (box) setAdminBox(box, 1);
        }
    }
}

void readPlan(QLatin1String table, qint16 (&plan)[schema::kPlanDayCount]) {
    ACCDATA::OPENDB();
    RecordSet rs;
    if (!rs.open(table) || !rs.next()) return;
    for (int day = 0; day < schema::kPlanDayCount; ++day) {
        const auto code = rs.integer(day + 1);
        if (!code) return;
        plan[day] = *code;
    }
}

}  // namespace

void ACCDATA::setAdminBoxHook(AdminBoxHook hook) { adminBoxHook() = std::move(hook); }

void ACCDATA::OPENDB() { StoreConnection::reopen(); }

void ACCDATA::READUSER() {
    OPENDB();
    RecordSet rs;
    if (!rs.open(schema::kUserdata) || !rs.next()) return;
    const auto empty = rs.isEmpty(schema::kAccountNameOrdinal);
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
    RecordSet::saveFirstRow(schema::kUserdata,
                            {{schema::kPasswordColumn, RecordSet::textValue(settings().AdminPassword)}});
}

void ACCDATA::RESETPASSWORD() {
    OPENDB();
    {
        RecordSet rs;
        if (!rs.open(schema::kUserdata) || !rs.next()) return;
    }
    const QString hash = makePasswordHash(InstallSettings::current().factoryAdminPassword());
    if (hash.isEmpty()) return;
    if (RecordSet::saveFirstRow(schema::kUserdata, {{schema::kPasswordColumn, hash}}) != SaveResult::Saved) {
        return;
    }
    READUSER();
}

void ACCDATA::SAVEEULA() {
    OPENDB();
    RecordSet::saveFirstRow(schema::kUserdata, {{schema::kEulaColumn, RecordSet::textValue(settings().EulaAccepted)}});
}

void ACCDATA::SAVESCHEDULE() {
    OPENDB();
    const Settings& s = settings();
    std::vector<ColumnValue> values;
    for (int i = 0; i < schema::kScheduleTextCount; ++i) {
        values.emplace_back(schema::kScheduleTextColumns[i], RecordSet::textValue(s.WeekSchedule[i]));
    }
    values.push_back(integerColumn(schema::kWeekendColumn, s.WeekendOff));
    RecordSet::saveFirstRow(schema::kSchedule, values);
}

void ACCDATA::READSCHEDULE() {
    OPENDB();
    RecordSet rs;
    if (!rs.open(schema::kSchedule)) return;
    Settings& s = settings();
    while (rs.next()) {
        if (rs.isNull(1)) continue;
        for (int i = 0; i < schema::kScheduleTextCount; ++i) {
            const auto text = rs.text(i + 1);
            if (!text) return;
            s.WeekSchedule[i] = *text;
        }
        const auto weekend = rs.integer(schema::kWeekendOrdinal);
        if (!weekend) return;
        s.WeekendOff = *weekend;
    }
}

void ACCDATA::READOPTIONS() { readOptions(false); }

void ACCDATA::SHOWOPTIONS() { readOptions(true); }

void ACCDATA::SAVEOPTIONS() {
    OPENDB();
    const Settings& s = settings();
    using namespace schema;
    RecordSet::saveFirstRow(kWinmain, {
                                          integerColumn(kSecurityColumn, s.UpdateSecurity),
                                          integerColumn(kSoftwareColumn, s.UpdateSoftware),
                                          integerColumn(kDriversColumn, s.UpdateDrivers),
                                          integerColumn(kDefenderColumn, s.SweepDefender),
                                          integerColumn(kSophosColumn, s.SweepSophos),
                                          integerColumn(kMcAfeeColumn, s.SweepMcAfee),
                                          integerColumn(kNortonColumn, s.SweepNorton),
                                          integerColumn(kAvgColumn, s.SweepAvg),
                                          integerColumn(kCleanColumn, s.MaintCleanup),
                                          integerColumn(kDefragColumn, s.MaintDefrag),
                                          integerColumn(kDynamicColumn, s.MaintTuneup),
                                          integerColumn(kShutdownColumn, s.ReplaceShutdownDialog),
                                          integerColumn(kCaColumn, s.SweepCa),
                                          integerColumn(kZoneAlarmColumn, s.SweepZoneAlarm),
                                      });
}

void ACCDATA::SAVESHUTDOWN() {
    OPENDB();
    RecordSet::saveFirstRow(schema::kWinmain,
                            {integerColumn(schema::kShutdownColumn, settings().ReplaceShutdownDialog)});
}

void ACCDATA::SHOWENERGYSCHEDULE() {
    OPENDB();
    RecordSet rs;
    if (!rs.open(schema::kWinmain) || !rs.next()) return;
    const auto off = rs.holdsOne(schema::kEnergyScheduleOrdinal);
    if (!off) return;
    setAdminBox(kSchedulerBox, *off ? 0 : 1);
    settings().SchedulerOff = *off ? 1 : 0;
}

void ACCDATA::SAVEENERGYSCHEDULE() {
    OPENDB();
    RecordSet::saveFirstRow(schema::kWinmain, {integerColumn(schema::kEnergyScheduleColumn, settings().SchedulerOff)});
}

void ACCDATA::READAVSCAN() { readPlan(schema::kAvScan, settings().AvScanPlan); }

void ACCDATA::SAVEAVSCAN() { savePlan(schema::kAvScan, schema::kAvScanColumns, settings().AvScanPlan); }

void ACCDATA::READDEFSCAN() { readPlan(schema::kDefScan, settings().DefenderScanPlan); }

void ACCDATA::SAVEDEFSCAN() { savePlan(schema::kDefScan, schema::kDefScanColumns, settings().DefenderScanPlan); }

}  // namespace store
