#pragma once
// The infection report: loading it copies the report of the first scanner that is switched on,
// reads the copy for infections the scanner could not clean, lists each in the grid and the event
// log, and shows a warning. With nothing to show it is never shown and is unloaded again.

#include "maintenance/ReportReaders.h"
#include "runtime/DesignedForm.h"
#include "runtime/LazyControl.h"
#include "runtime/Registrations.h"
#include "runtime/Timer.h"
#include "ui_VirusWarn.h"

#include <QTableWidget>
#include <array>

class QLabel;

namespace maintenance {

class VirusWarn : public rt::DesignedForm<Ui::VirusWarn> {
    Q_OBJECT
public:
    VirusWarn();
    ~VirusWarn() override;

    // The list of infections, made when a row is added or the window shows: a table loads the font
    // system as it is made, and most loads have nothing to list and are never seen.
    rt::LazyControl<QTableWidget> GRID1{*this, "GRID1", makeGrid, rt::LazyShown::WithForm};

    // The whole check.
    void Form_Load();
    // Deletes the four raw reports and enables the tray menu again.
    void Form_Unload();

    // Each reads its scanner's copy into the grid.
    void READAVG();
    void READSOP();
    void READCA();
    void READMCAFEE();

    // Hides the report when it listed nothing, else shows it and turns its picture.
    RT_FORM_TIMER(Timer1);

protected:
    // The close box unloads the report.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static QTableWidget* makeGrid(rt::Form& form);
    void Timer1_Timer();
    // The raw report over its copy; a raw report that cannot be copied is logged and kept.
    void copyRaw(const QString& raw, const QString& copy);
    // Deletes a raw report unless it could not be copied.
    void deleteRaw(const QString& raw);
    void readReport(const QString& copy, const QString& raw, ReportScanner scanner);
    // One infection: a row of the grid and an error entry.
    void listHit(const ReportHit& hit);
    // Lets the program's pending events run between two blocks of a long copy or reading; false
    // when one of them has unloaded this window, and the load ends there.
    bool pumpEvents();
    // Adds the next data row (after the first, which the grid has from the start) and selects it.
    int nextRow();
    std::array<QLabel*, 3> frames() const { return {Image2, Image3, Image4}; }

    qint16 InfectionFound = 0;
    bool m_rowFilled = false;
    size_t m_frame = 0;
    QString m_uncopiedRaw;  // the raw report this load could not copy (yet)
    bool m_unloaded = false;
    rt::Registrations m_registered;
};

}  // namespace maintenance
