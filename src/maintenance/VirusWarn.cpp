#include "maintenance/VirusWarn.h"

#include "common/LogEvent.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/MaintenanceRunner.h"
#include "maintenance/MaintenanceLog.h"
#include "maintenance/ReportCopy.h"
#include "platform/OwnFiles.h"
#include "platform/Platform.h"
#include "runtime/Registry.h"
#include "store/Settings.h"

#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <algorithm>

namespace maintenance {

namespace {

constexpr int kVirusWarnTimer1_ms = 1000;
constexpr int kUnloadWhenNothingToRead_ms = 1000;
constexpr int kUnloadWhenNothingFound_ms = 10;
// The grid: a heading row and one data row from the start, beside the picture.
constexpr int kGridRows = 2;
constexpr int kGridColumns = 2;
constexpr int kGridLeftTw = 2280, kGridTopTw = 240, kGridWidthTw = 4335, kGridHeightTw = 2775;
constexpr int kGridRow_px = 16;
constexpr int kVirusColumnTw = 3000;
constexpr int kPathColumnTw = 18000;
constexpr int kHeaderRow = 0;
// A report is read a block at a time, and the program's events run between two blocks.
constexpr qint64 kReadBlockBytes = 1 << 20;
constexpr int kFirstDataRow = 1;

// The scanners whose reports the check reads, in the order it looks at their options; only the
// first that is on is looked at.
struct ScannerReport {
    qint16 store::OptionFlags::*flag;
    QString raw;
    QString copy;
    QString label;
    void (VirusWarn::*reader)();
};

const ScannerReport kReports[] = {
    {&store::OptionFlags::SweepMcAfee, QStringLiteral("c:\\mcafeevirus.log"), QStringLiteral("c:\\mcafeevirus.txt"),
     QStringLiteral("LogFile: c:\\mcafeevirus.txt"), &VirusWarn::READMCAFEE},
    {&store::OptionFlags::SweepSophos, QStringLiteral("c:\\sophos.log"), QStringLiteral("c:\\sophosvirus.txt"),
     QStringLiteral("LogFile: c:\\sophosvirus.txt"), &VirusWarn::READSOP},
    {&store::OptionFlags::SweepAvg, QStringLiteral("c:\\avg.log"), QStringLiteral("c:\\avgvirus.txt"),
     QStringLiteral("LogFile: c:\\AVGvirus.txt"), &VirusWarn::READAVG},
    {&store::OptionFlags::SweepCa, QStringLiteral("c:\\cavirus.log"), QStringLiteral("c:\\cavirus.txt"),
     QStringLiteral("LogFile: c:\\cavirus.txt"), &VirusWarn::READCA},
};

// The raw reports a tick deletes when nothing was found; the unload deletes the McAfee one too.
const QString kSophosRaw = QStringLiteral("c:\\sophos.log");
const QString kAvgRaw = QStringLiteral("c:\\AVG.log");
const QString kCaRaw = QStringLiteral("c:\\cavirus.log");
const QString kMcAfeeRaw = QStringLiteral("c:\\mcafeevirus.log");

QString host(const QString& windowsPath) { return platform::get().files->hostPath(windowsPath); }

// A report that another user left, or a link, counts as none.
bool hasContent(const QString& windowsPath) { return platform::ownFileSize(host(windowsPath)) > 0; }

void deleteReport(const QString& windowsPath) { QFile::remove(host(windowsPath)); }

core::Lullmeter& main() { return core::mainWindow(); }

// The menu back on. When every window closes with the main window (the service's stop), the main
// window goes first: using it then would load it anew.
void menuOn() {
    if (core::mainWindowExists()) core::mainWindow().MENON();
}

}  // namespace

VirusWarn::VirusWarn() : DesignedForm(QStringLiteral("VirusWarn")) {
    m_registered.addVar(QStringLiteral("VirusWarn.InfectionFound"), [this] { return rt::varText(InfectionFound); });
}

VirusWarn::~VirusWarn() = default;

QTableWidget* VirusWarn::makeGrid(rt::Form& form) {
    auto* grid = new QTableWidget(kGridRows, kGridColumns, &form);
    rt::Form::placeTw(grid, kGridLeftTw, kGridTopTw, kGridWidthTw, kGridHeightTw);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setMinimumSectionSize(kGridRow_px);
    grid->verticalHeader()->setDefaultSectionSize(kGridRow_px);
    grid->setColumnWidth(0, rt::twipsToPixels(kVirusColumnTw));
    grid->setColumnWidth(1, rt::twipsToPixels(kPathColumnTw));
    const QStringList headers{QStringLiteral("Virus"), QStringLiteral("Path")};
    for (int column = 0; column < headers.size(); ++column) {
        // The fixed row: a heading, never selected.
        auto* cell = new QTableWidgetItem(headers[column]);
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(form.palette().button());
        grid->setItem(kHeaderRow, column, cell);
    }
    return grid;
}

void VirusWarn::Form_Load() {
    auto* desktop = platform::get().desktop;
    setVisible(false);
    moveTw((rt::pixelsToTwips(desktop->screenWidthPx()) - widthTw()) / 2,
           (rt::pixelsToTwips(desktop->screenHeightPx()) - heightTw()) / 2);
    InfectionFound = 0;
    m_rowFilled = false;
    m_frame = 0;
    Image1->setPixmap(Image2->pixmap());

    // Events run between the blocks of a long copy or reading; none of them unloads this window
    // but the service's stop, which ends the program. Should one, the load ends there.
    const QPointer<VirusWarn> self(this);
    auto unloaded = [&self] { return !self || self->m_unloaded; };
    const store::Settings& set = store::settings();
    for (const ScannerReport& report : kReports) {
        if (set.*report.flag != 1) continue;
        Label3->setText(report.label);
        if (hasContent(report.raw)) {
            // The menu is off while a long copy lets events run: a maintenance started from it
            // meanwhile would write a new raw report, which the unload would delete unread.
            main().MENOFF();
            copyRaw(report.raw, report.copy);
            if (unloaded()) return;
            if (hasContent(report.copy)) {
                (this->*report.reader)();
                if (unloaded()) return;
                Timer1.setInterval(kVirusWarnTimer1_ms);
                return;
            }
            main().MENON();
        }
        break;
    }
    main().Timer13.setInterval(kUnloadWhenNothingToRead_ms);
}

void VirusWarn::Form_Unload() {
    m_unloaded = true;
    Timer1.setInterval(0);
    for (const QString& raw : {kSophosRaw, kAvgRaw, kCaRaw, kMcAfeeRaw}) deleteRaw(raw);
    menuOn();
}

void VirusWarn::copyRaw(const QString& raw, const QString& copy) {
    // Until it is copied the raw report is the only record of what its sweep found.
    m_uncopiedRaw = raw;
    const ReportCopyResult result = copyReport(host(raw), host(copy), [this] { return pumpEvents(); });
    if (result.outcome == ReportCopyResult::Made) m_uncopiedRaw.clear();
    if (result.outcome != ReportCopyResult::Failed) return;
    qCDebug(lcMaintenance, "the report %s cannot be copied: %s", qUtf8Printable(raw), qUtf8Printable(result.failure));
    common::LogEvent(
        platform::EventError, common::EventIdGeneral,
        QStringLiteral("Lullmeter, Anti-Virus Log %1 could not be copied to %2: %3").arg(raw, copy, result.failure));
}

bool VirusWarn::pumpEvents() {
    const QPointer<VirusWarn> self(this);
    rt::DoEvents();
    return self && !m_unloaded;
}

void VirusWarn::deleteRaw(const QString& raw) {
    if (raw.compare(m_uncopiedRaw, Qt::CaseInsensitive) == 0) return;
    deleteReport(raw);
}

void VirusWarn::READAVG() { readReport(kReports[2].copy, kReports[2].raw, ReportScanner::Avg); }
void VirusWarn::READSOP() { readReport(kReports[1].copy, kReports[1].raw, ReportScanner::Sophos); }
void VirusWarn::READCA() { readReport(kReports[3].copy, kReports[3].raw, ReportScanner::Ca); }
void VirusWarn::READMCAFEE() { readReport(kReports[0].copy, kReports[0].raw, ReportScanner::McAfee); }

int VirusWarn::nextRow() {
    int row = kFirstDataRow;
    if (m_rowFilled) {
        row = GRID1->rowCount();
        GRID1->setRowCount(row + 1);
    }
    GRID1->selectRow(row);
    return row;
}

void VirusWarn::readReport(const QString& copy, const QString& raw, ReportScanner scanner) {
    QFile file;
    QString why;
    if (!platform::openOwnFile(file, host(copy), &why)) {
        qCDebug(lcMaintenance, "the report copy %s cannot be read: %s", qUtf8Printable(copy), qUtf8Printable(why));
        return;
    }
    ReportReader reader(scanner, [this](ReportHit&& hit) { listHit(hit); });
    QByteArray block(kReadBlockBytes, Qt::Uninitialized);
    // A copy that grows meanwhile is read as far as it reached when the reading began.
    for (qint64 left = file.size(); left > 0 && !reader.endedOnUncutHit();) {
        const qint64 read = file.read(block.data(), std::min(left, kReadBlockBytes));
        if (read < 0) {
            // A failure inside a reader ends it: the rows so far stay, and so does the raw report.
            qCDebug(lcMaintenance, "the report copy %s cannot be read: %s", qUtf8Printable(copy),
                    qUtf8Printable(file.errorString()));
            return;
        }
        if (read == 0) break;
        reader.read(QByteArrayView(block.constData(), read));
        left -= read;
        if (left > 0 && !pumpEvents()) return;
    }
    reader.end();
    file.close();
    if (reader.endedOnUncutHit()) {
        // The infection counts, with what of its row could be cut and no entry; the raw report
        // stays for the next check.
        InfectionFound = 1;
        const int row = nextRow();
        if (reader.uncutVirus()) GRID1->setItem(row, 0, new QTableWidgetItem(*reader.uncutVirus()));
        return;
    }
    deleteRaw(raw);
}

void VirusWarn::listHit(const ReportHit& hit) {
    InfectionFound = 1;
    const int row = nextRow();
    GRID1->setItem(row, 0, new QTableWidgetItem(hit.virus));
    GRID1->setItem(row, 1, new QTableWidgetItem(hit.path));
    m_rowFilled = true;
    common::LogEvent(platform::EventError, common::EventIdGeneral, hit.entry);
}

void VirusWarn::Timer1_Timer() {
    if (InfectionFound == 0) {
        for (const QString& raw : {kSophosRaw, kAvgRaw, kCaRaw}) deleteRaw(raw);
        setVisible(false);
        menuOn();
        main().Timer13.setInterval(kUnloadWhenNothingFound_ms);
        Timer1.setInterval(0);
        return;
    }
    show();
    m_frame = (m_frame + 1) % frames().size();
    Image1->setPixmap(frames()[m_frame]->pixmap());
}

void VirusWarn::showEvent(QShowEvent* event) {
    GRID1.get();
    DesignedForm::showEvent(event);
}

void VirusWarn::closeEvent(QCloseEvent* event) {
    core::maintenanceRunner().unloadVirusWarn();
    event->accept();
}

}  // namespace maintenance
