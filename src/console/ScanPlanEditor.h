#pragma once
// What the two scan-plan windows share: a week of three boxes per day (None, Quick, Full) over one
// weekly plan, read from the store when the window opens, changed in memory at every click and
// stored by Save, which returns to the administration window.

#include "runtime/Timer.h"
#include "store/ScanPlan.h"
#include "store/Settings.h"

#include <QString>

namespace rt {
class Form;
}

namespace console {

class Admin;

struct ScanPlanKind {
    store::ScanPlan store::Settings::*plan;
    void (*read)();
    void (*save)();
    rt::Timer Admin::*unloadTimer;  // the administration window's one-shot timer that unloads the window
    QString settingsMessage;        // "Scan Settings"
    QString notSaved;               // told when the store cannot write the plan
    QString notSavedLog;
};

class ScanPlanEditor {
public:
    // The window's boxes Check1 .. Check21 are found by name.
    ScanPlanEditor(rt::Form& window, const ScanPlanKind& kind);

    // The plan read, the boxes set, the window shown.
    void load();
    void SETconfig();
    // The window closed other than through Save (it has no close box): back to the console with
    // nothing stored.
    void closedWithoutSave();

private:
    void boxReleased(int day, store::ScanTypeCode column);
    void Command1_Click();
    void Command2_Click();
    void backToConsole();

    rt::Form& m_window;
    const ScanPlanKind& m_kind;
};

}  // namespace console
