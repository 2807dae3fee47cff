#pragma once
// The weekly anti-virus scan plan: for each weekday no sweep, a quick one or a full one.

#include "console/ScanPlanEditor.h"
#include "runtime/DesignedForm.h"
#include "ui_VirusScanType.h"

namespace console {

class VirusScanType : public rt::DesignedForm<Ui::VirusScanType> {
    Q_OBJECT
public:
    VirusScanType();

    void Form_Load();
    void Form_Unload() {}
    // The boxes from the plan.
    void SETconfig();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ScanPlanEditor m_editor;
};

}  // namespace console
