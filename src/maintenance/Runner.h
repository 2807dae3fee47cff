#pragma once
// The maintenance runner: the procedures of the main window that this library implements (the
// maintenance sequence, its sweeps, the infection report's load and unload, the time stamp) and
// the two windows they drive, the progress window Maint and the infection report VirusWarn.

#include "core/MaintenanceRunner.h"

#include <QString>
#include <memory>

namespace maintenance {

class CaReportFields;
class Maint;
struct MaintenanceForms;
struct ScannerRun;
struct WindowsTask;

class Runner : public core::MaintenanceRunner {
public:
    Runner();
    ~Runner() override;

    void MAINT_RUN() override;
    void MAINT_UPDATES() override;
    void MAINT_AV() override;
    void MAINT_WIN() override;
    void loadVirusWarn() override;
    void unloadVirusWarn() override;
    void CheckMaintRecent() override;

private:
    // The progress window; using it loads it.
    Maint& maint();
    void setStatus(const QString& text);

    // The Windows tasks (MaintSequence.cpp).
    void runWindowsTask(const WindowsTask& task);
    void ReportStepResult(const WindowsTask& task);

    // The sweeps (Sweeps.cpp, ZoneAlarmSweep.cpp).
    void SOPHOSRUN();
    void AVGRUN();
    void MCAFEERUN();
    void CAAV8RUN();
    void DEFRUN();
    void antiVirusRun(const ScannerRun& scanner);
    void objDOS_ReceiveOutputsAV(QString& CommandOutputs);
    void zoneAlarmSweep();

    std::unique_ptr<MaintenanceForms> m_forms;
    std::unique_ptr<CaReportFields> m_caReport;  // the CA sweep's report, fed block by block
};

}  // namespace maintenance
