#include "console/VirusScanType.h"

#include "console/Admin.h"
#include "console/MessageLines.h"
#include "store/ACCDATA.h"

#include <QCloseEvent>

namespace console {

namespace {

const ScanPlanKind kAntiVirusPlan{
    &store::Settings::AvScanPlan,
    &store::ACCDATA::READAVSCAN,
    &store::ACCDATA::SAVEAVSCAN,
    &Admin::Timer3,
    crLines({QStringLiteral("Lullmeter will execute the following AV Instructions."), QString(),
             QStringLiteral("Log All Viruses."), QStringLiteral("Disinfect Items if possible, but do not delete."),
             QStringLiteral("Scan inside Archives."), QStringLiteral("Run Silently."),
             QStringLiteral("Scan Master Boot Record."), QString(),
             QStringLiteral("If any Viruses are found and can not be"),
             QStringLiteral("disinfected, the user must take the appropriate"),
             QStringLiteral("action(s) to resolve the infected File(s)"), QString(), QStringLiteral("WARNING:"),
             QStringLiteral("DELETING SYSTEM FILES CAN CORRUPT WINDOWS")}),
    QStringLiteral("The anti-virus scan plan could not be saved in the settings database"),
    QStringLiteral("Lullmeter, Console, Anti-Virus Scan Plan Not Saved"),
};

}  // namespace

VirusScanType::VirusScanType() : DesignedForm(QStringLiteral("VirusScanType")), m_editor(*this, kAntiVirusPlan) {}

void VirusScanType::Form_Load() { m_editor.load(); }

void VirusScanType::SETconfig() { m_editor.SETconfig(); }

void VirusScanType::closeEvent(QCloseEvent* event) {
    event->accept();
    m_editor.closedWithoutSave();
}

}  // namespace console
