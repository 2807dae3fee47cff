#pragma once
// The shutdown page (the tab "Shutdown && Shortcuts", container Frame6). Its boxes are not built
// yet: the page is empty.

#include "ui_ShutdownPage.h"

#include <QGroupBox>

namespace console {

class ShutdownPage : public QGroupBox, public Ui::ShutdownPage {
    Q_OBJECT
public:
    explicit ShutdownPage(QWidget* parent = nullptr);
};

}  // namespace console
