#pragma once
// The agreement window of the installation.

#include "runtime/Form.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace core {

class EULA : public rt::Form {
    Q_OBJECT
public:
    EULA();

    void Form_Load();
    void Form_Unload() {}

    QPlainTextEdit* Text1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;
};

}  // namespace core
