#pragma once
// The schedule editor (the tab "Energy Saving Configuration", container Frame1): a weekday picked
// from the list is shown with four spinners for its start and finish time and its security option;
// the weekend rule, the scheduler switch and the factory schedule. The administration window owns
// its timer and runs its commit (SAVEDATA) when a tab is chosen and when it closes.

#include "ui_SchedulePage.h"

#include <QGroupBox>

class QLineEdit;
class QScrollBar;

namespace console {

class SchedulePage : public QGroupBox, public Ui::SchedulePage {
    Q_OBJECT
public:
    explicit SchedulePage(QWidget* parent = nullptr);

    // The administration window's load: the day list, the spinners' ranges, the editor emptied and
    // the weekend boxes from WeekendOff.
    void prepare();
    // Commits the day shown, if anything of it differs from its stored values, and empties the editor.
    void SAVEDATA();
    // The editor enabled unless the scheduler is switched off.
    void SetScheduleEditorEnabled();
    // Timer2 of the window: the factory button is enabled while the schedule is not the factory one.
    void watchFactorySchedule();

    // The security option clicked since the day was shown: 0 none, 1 "No One should be logged in
    // during these times", 2 "Allow Out of Hours Working".
    qint16 DaySecurity = 0;

private:
    struct Spinner {
        QScrollBar* bar;
        QLineEdit* box;
        int N;  // 24 for an hour, 60 for a minute
    };

    void GRID1_Click();
    void spinnerChanged(const Spinner& spinner);
    bool isStartSpinner(const Spinner& spinner) const;
    void Check8_Click();
    void Check9_Click();
    void Check1_Click();
    void Check2_Click();
    void Check19_Click();
    void Command1_Click();
    // Empties the editor without committing it.
    void emptyEditor();
    void storeSchedule();
    QList<Spinner> spinners() const;

    // A spinner of the day's start or finish was moved since the day was shown.
    bool m_startEdited = false;
    bool m_finishEdited = false;
};

}  // namespace console
