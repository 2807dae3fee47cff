// The anti-virus and Defender sweeps: each scanner whose option is on, in a fixed order, with the
// sweep of today's plan, under the sweep watchdog.

#include "common/LogEvent.h"
#include "core/DOSCONVERT.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "maintenance/CaReport.h"
#include "maintenance/MaintenanceForms.h"
#include "maintenance/MaintenanceLog.h"
#include "maintenance/Runner.h"
#include "platform/OwnFiles.h"
#include "platform/Platform.h"
#include "store/Settings.h"

#include <QFile>

namespace maintenance {

// A scanner's program, its two sweeps and its event-log texts.
struct ScannerRun {
    QString title;  // the watchdog's step title; ends with a blank
    QString program;
    QString quickArguments;
    QString fullArguments;
    QString quickStarted;
    QString fullStarted;
    QString finished;
    QString noSweep;

    QString commandLine(const QString& arguments) const {
        return QLatin1Char('"') + program + QStringLiteral("\" ") + arguments;
    }
};

namespace {

const QString kSweepAntiVirus = QStringLiteral("Sweep AntiVirus");
const QString kSweepSpyware = QStringLiteral("Sweep Spyware");
const QString kCaReport = QStringLiteral("c:\\cavirus.log");

const ScannerRun kSophos{
    QStringLiteral("Sophos v6 Anti-Virus Scan "),
    QStringLiteral("c:\\program files\\sophos\\sophos anti-virus\\sav32cli.exe"),
    QStringLiteral("c: -sc -s -di -ss -oe -mbr -archive -p=c:\\sophos.log"),
    QStringLiteral("c: -all -f -sc -s -di -ss -oe -mbr -archive -p=c:\\sophos.log"),
    QStringLiteral("Lullmeter, Sophos Quick Sweep Started"),
    QStringLiteral("Lullmeter, Sophos Full Sweep Started"),
    QStringLiteral("Lullmeter, Sophos Sweep Finished"),
    QStringLiteral("Lullmeter, No Sophos Sweep Scheduled for Today"),
};

const ScannerRun kAvg{
    QStringLiteral("AVG v7 Anti-Virus Scan "),
    QStringLiteral("C:\\Program Files\\Grisoft\\AVG7\\avgscan.exe"),
    QStringLiteral("/scan c:\\ /qt /mem /clean /arc /ignlocked /report c:\\avg.log"),
    QStringLiteral("/scan c:\\ /mem /clean /arc /ignlocked /report c:\\avg.log"),
    QStringLiteral("Lullmeter, AVG Quick Sweep Started"),
    QStringLiteral("Lullmeter, AVG Full Sweep Started"),
    QStringLiteral("Lullmeter, AVG Sweep Finished"),
    QStringLiteral("Lullmeter, No AVG Sweep Scheduled for Today"),
};

// The CA scanner has one sweep only.
const ScannerRun kCa{
    QStringLiteral("CA v8 Anti-Virus Scan "),
    QStringLiteral("C:\\Program Files\\CA\\CA Internet Security Suite\\ca anti-virus\\caavcmdscan.exe"),
    QStringLiteral("c:\\ /b /c /m"),
    QStringLiteral("c:\\ /b /c /m"),
    QStringLiteral("Lullmeter, CA AV 8 Quick Sweep Started"),
    QStringLiteral("Lullmeter, CA AV 8 Quick Sweep Started"),
    QStringLiteral("Lullmeter, CA AV 8 Sweep Finished"),
    QStringLiteral("Lullmeter, No CA AV 8 Sweep Scheduled for Today"),
};

const ScannerRun kMcAfee{
    QStringLiteral("Mcafee Enterprise 8.5 Anti-Virus Scan "),
    QStringLiteral("C:\\Program Files\\McAfee\\VirusScan Enterprise\\csscan.exe"),
    QStringLiteral("c:\\ /defaultfiles /memory /registry /cookies /critical /updateavdats /updatetrojdats "
                   "/updatepupdats /log c:\\mcafeevirus.log /sub /archive /clean /secondary continue"),
    QStringLiteral("c:\\ /memory /registry /cookies /updateavdats /updatetrojdats /updatepupdats /log "
                   "c:\\mcafeevirus.log /sub /archive /clean /secondary continue"),
    QStringLiteral("Lullmeter, Mcafee Enterprise 8.5 Quick Sweep Started"),
    QStringLiteral("Lullmeter, Mcafee Enterprise 8.5 Full Sweep Started"),
    QStringLiteral("Lullmeter, Mcafee Enterprise 8.5 Sweep Finished"),
    QStringLiteral("Lullmeter, No Mcafee Enterprise 8.5 Sweep Scheduled for Today"),
};

const ScannerRun kDefender{
    QStringLiteral("Microsoft Defender Scan "),
    QStringLiteral("C:\\Program Files\\Windows Defender\\MpCmdRun.exe"),
    QStringLiteral("Scan -ScanType 1 -SignatureUpdate"),
    QStringLiteral("Scan -ScanType 2 -SignatureUpdate"),
    QStringLiteral("Lullmeter, Windows Defender Quick Sweep Started"),
    QStringLiteral("Lullmeter, Windows Defender Full Sweep Started"),
    QStringLiteral("Lullmeter, Windows Defender Sweep Finished"),
    QStringLiteral("Lullmeter, No MS Defender Sweep Scheduled for Today"),
};

void log(const QString& message) { common::LogEvent(platform::EventSuccess, common::EventIdGeneral, message); }

rt::Timer& sweepWatchdog() { return core::mainWindow().Timer22; }

// The step title, a fresh count and the sweep watchdog armed.
void startSweepWatchdog(const QString& title) {
    auto& s = core::state();
    s.StepTitle = title;
    s.WatchdogTicks = 0;
    sweepWatchdog().setInterval(core::kWatchdogTick_ms);
}

// Today's entry of a weekly plan, by the calendar weekday.
store::ScanTypeCode today(const store::ScanPlan& plan) { return plan[store::weekdayOf(rt::Now().date())]; }

}  // namespace

void Runner::MAINT_AV() {
    const store::Settings& set = store::settings();
    auto& s = core::state();
    // Each anti-virus sweep ticks the row whatever its outcome.
    auto antiVirus = [&](qint16 flag, void (Runner::*runner)()) {
        if (flag != 1) return;
        s.ShellWindowStyle = platform::StyleMinimizedFocus;
        rt::DoEvents();
        (this->*runner)();
        maint().Check5->setCheckState(Qt::Checked);
        sweepWatchdog().setInterval(0);
    };
    antiVirus(set.SweepSophos, &Runner::SOPHOSRUN);
    antiVirus(set.SweepAvg, &Runner::AVGRUN);
    antiVirus(set.SweepCa, &Runner::CAAV8RUN);
    if (set.SweepZoneAlarm == 1) zoneAlarmSweep();
    s.WatchdogTicks = 0;
    sweepWatchdog().setInterval(0);
    antiVirus(set.SweepMcAfee, &Runner::MCAFEERUN);
    if (set.SweepDefender == 1) {
        DEFRUN();
        maint().Check4->setCheckState(Qt::Checked);
        sweepWatchdog().setInterval(0);
    }
}

void Runner::SOPHOSRUN() { antiVirusRun(kSophos); }
void Runner::AVGRUN() { antiVirusRun(kAvg); }
void Runner::MCAFEERUN() { antiVirusRun(kMcAfee); }

void Runner::antiVirusRun(const ScannerRun& scanner) {
    const auto& s = core::state();
    startSweepWatchdog(scanner.title);
    const store::ScanTypeCode code = today(store::settings().AvScanPlan);
    if (code == store::ScanTypeCode::Quick || code == store::ScanTypeCode::Full) {
        const bool quick = code == store::ScanTypeCode::Quick;
        setStatus(kSweepAntiVirus);
        log(quick ? scanner.quickStarted : scanner.fullStarted);
        core::mainWindow().WaitFor(scanner.commandLine(quick ? scanner.quickArguments : scanner.fullArguments));
        if (s.StepTimedOut == 0) log(scanner.finished);
        sweepWatchdog().setInterval(0);
    } else if (code == store::ScanTypeCode::NoScan) {
        log(scanner.noSweep);
        sweepWatchdog().setInterval(0);
    }
    // Any other code: no sweep and no entry.
}

void Runner::DEFRUN() {
    auto& s = core::state();
    startSweepWatchdog(kDefender.title);
    s.ShellWindowStyle = platform::StyleHidden;
    const store::ScanTypeCode code = today(store::settings().DefenderScanPlan);
    if (code == store::ScanTypeCode::Quick || code == store::ScanTypeCode::Full) {
        const bool quick = code == store::ScanTypeCode::Quick;
        setStatus(kSweepSpyware);
        log(quick ? kDefender.quickStarted : kDefender.fullStarted);
        core::mainWindow().WaitFor(kDefender.commandLine(quick ? kDefender.quickArguments : kDefender.fullArguments));
        if (s.StepTimedOut == 0) log(kDefender.finished);
    } else if (code == store::ScanTypeCode::NoScan) {
        log(kDefender.noSweep);
    }
    sweepWatchdog().setInterval(0);
}

// The CA scanner writes its findings to its console: it runs through a console runner of its own,
// whose output goes block by block into the CA report. Its watchdog only keeps the finished entry
// out; the run lasts until the scanner's output closes.
void Runner::CAAV8RUN() {
    const auto& s = core::state();
    core::Lullmeter& main = core::mainWindow();
    startSweepWatchdog(kCa.title);
    main.objDOS = std::make_unique<core::DOSCONVERT>();
    m_caReport = std::make_unique<CaReportFields>();
    main.objDOS->ReceiveOutputsAV = [this](QString& chunk) { objDOS_ReceiveOutputsAV(chunk); };
    const store::ScanTypeCode code = today(store::settings().AvScanPlan);
    if (code == store::ScanTypeCode::Quick || code == store::ScanTypeCode::Full) {
        setStatus(kSweepAntiVirus);
        log(kCa.quickStarted);
        main.objDOS->setCommandLine(kCa.commandLine(kCa.quickArguments));
        (void)main.objDOS->ExecuteCommand_CAAV();
        if (s.StepTimedOut == 0) log(kCa.finished);
        sweepWatchdog().setInterval(0);
    } else if (code == store::ScanTypeCode::NoScan) {
        log(kCa.noSweep);
        sweepWatchdog().setInterval(0);
    }
}

void Runner::objDOS_ReceiveOutputsAV(QString& CommandOutputs) {
    rt::DoEvents();
    // Appended as one quoted field of whole lines; the field may hold line breaks of its own.
    const QByteArray field = m_caReport->next(CommandOutputs);
    if (field.isEmpty()) return;
    // Only this user's own report is added to: never a file that a link at its name leads to.
    QFile report;
    QString why;
    if (platform::openOwnFileToAppend(report, platform::get().files->hostPath(kCaReport), &why))
        report.write(field);
    else
        qCDebug(lcMaintenance, "the CA report %s cannot be written: %s", qUtf8Printable(kCaReport), qUtf8Printable(why));
}

}  // namespace maintenance
