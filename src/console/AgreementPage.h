#pragma once
// The agreement page (the tab "Eula", container Frame9): the end-user agreement that was accepted,
// to read; nothing on it reacts beyond scrolling.

#include "ui_AgreementPage.h"

#include <QGroupBox>

namespace console {

class AgreementPage : public QGroupBox, public Ui::AgreementPage {
    Q_OBJECT
public:
    explicit AgreementPage(QWidget* parent = nullptr);
};

}  // namespace console
