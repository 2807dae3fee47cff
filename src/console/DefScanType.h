#pragma once
// The weekly Windows Defender scan plan: for each weekday no sweep, a quick one or a full one.

#include "console/ScanPlanEditor.h"
#include "runtime/DesignedForm.h"
#include "ui_DefScanType.h"

namespace console {

class DefScanType : public rt::DesignedForm<Ui::DefScanType> {
    Q_OBJECT
public:
    DefScanType();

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
