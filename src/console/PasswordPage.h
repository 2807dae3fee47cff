#pragma once
// The password page (the tab "Change Admin Password", container Frame8): the new administrator
// password typed twice and stored in its salted-hash form. The stored password is never shown.

#include "ui_PasswordPage.h"

#include <QGroupBox>

namespace console {

class PasswordPage : public QGroupBox, public Ui::PasswordPage {
    Q_OBJECT
public:
    explicit PasswordPage(QWidget* parent = nullptr);

    // Its tab chosen: the page shown, Save disabled, the password box emptied and focused.
    void enter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command5_Click();
};

}  // namespace console
