/*
 * Ties the Defender scan-plan window to the shared ScanPlanEditor. A kind record names the plan's
 * member of store::Settings, its store read and save, a member of Admin, the window's instruction
 * text and the texts for a failed save. The window passes its load, refresh and close on to the
 * editor.
 */
#include "console/DefScanType.h"

#include "console/Admin.h"
#include "console/MessageLines.h"
#include "store/ACCDATA.h"

#include <QCloseEvent>

namespace console {

namespace {

const ScanPlanKind kDefenderPlan{
    &store::Settings::DefenderScanPlan,
    &store::ACCDATA::READDEFSCAN,
    &store::ACCDATA::SAVEDEFSCAN,
    &Admin::Timer4,
    crLines({QStringLiteral("Lullmeter will execute the following Defender Instructions"), QString(),
             QStringLiteral("Scan for Spyware using the user defined"),
             QStringLiteral("configuration found in MS Defender."), QStringLiteral("Run Silently.")}),
    QStringLiteral("The Defender scan plan could not be saved in the settings database"),
    QStringLiteral("Lullmeter, Console, Defender Scan Plan Not Saved"),
};

}  // namespace

DefScanType::DefScanType() : DesignedForm(QStringLiteral("DefScanType")), m_editor(*this, kDefenderPlan) {}

void DefScanType::Form_Load() { m_editor.load(); }

void DefScanType::SETconfig() { m_editor.SETconfig(); }

// Closing is never refused; the editor is told the window closed without a save.
void DefScanType::closeEvent(QCloseEvent* event) {
    event->accept();
    m_editor.closedWithoutSave();
}

}  // namespace console
