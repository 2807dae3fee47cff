#pragma once
// The update program's window with one of its three designs (UPDsecurity, UPDSoftwae, UPDdrivers):
// the design comes from the form's .ui, the behaviour from UpdateWindow.

#include "runtime/DesignedForm.h"
#include "updater/UpdateWindow.h"

namespace updater {

template <typename Design>
class UpdateForm : public rt::DesignedForm<Design> {
public:
    // The whole program: it ends inside.
    void Form_Load() { m_window.Form_Load(); }
    void Form_Unload() {}

    rt::Timer& Timer1() { return m_window.Timer1; }

protected:
    explicit UpdateForm(UpdateKind kind)
        : rt::DesignedForm<Design>(kindTexts(kind).formName),
          m_window(kind, UpdateControls{*this, *this->Text1, *this->List1, *this->List2, *this->Label1}) {}

private:
    UpdateWindow m_window;
};

}  // namespace updater
