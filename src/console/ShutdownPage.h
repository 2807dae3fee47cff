#pragma once
// The shutdown page of the administration window: one switch for the replacement shutdown dialog,
// shown as two boxes that always agree, stored at once with the welcome-screen import that goes
// with it.

#include "ui_ShutdownPage.h"

#include <QGroupBox>

namespace console {

class ReleaseCheckBox;

class ShutdownPage : public QGroupBox, public Ui::ShutdownPage {
    Q_OBJECT
public:
    explicit ShutdownPage(QWidget* parent = nullptr);

private:
    // The twin handlers of Check21 and Check22.
    void switchReleased(ReleaseCheckBox* box, ReleaseCheckBox* twin);
};

}  // namespace console
