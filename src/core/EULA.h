#pragma once
// The agreement window of the installation.

#include "runtime/DesignedForm.h"
#include "ui_EULA.h"

namespace core {

class EULA : public rt::DesignedForm<Ui::EULA> {
    Q_OBJECT
public:
    EULA();

    void Form_Load();
    void Form_Unload() {}
};

}  // namespace core
