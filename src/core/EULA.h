#pragma once
// The agreement window of the installation: the end-user agreement, a box to accept it, and the
// buttons that end the installation or go on to install the service.

#include "runtime/DesignedForm.h"
#include "ui_EULA.h"

namespace core {

class EULA : public rt::DesignedForm<Ui::EULA> {
    Q_OBJECT
public:
    EULA();

    void Form_Load();
    void Form_Unload() {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check1_KeyUp();
    void Command1_Click();
    void Command2_Click();
    // The acceptance was not stored: an error entry and a message.
    void reportUnsavedAcceptance();
};

}  // namespace core
