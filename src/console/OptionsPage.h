#pragma once
// The maintenance options page (the tab "Out of Hours Maintenance", container Frame10). Its boxes,
// the stored options and their Save button are not built yet: the page is empty.

#include "ui_OptionsPage.h"

#include <QGroupBox>

namespace console {

class OptionsPage : public QGroupBox, public Ui::OptionsPage {
    Q_OBJECT
public:
    explicit OptionsPage(QWidget* parent = nullptr);

    // The stored options into the page's boxes (each time its tab is chosen).
    void ReloadOptions();
    // Whether the Save button Command6 is enabled: options changed and not saved.
    bool saveEnabled() const;
    // The Save button's click, with its questions and messages.
    void Command6_Click();
};

}  // namespace console
