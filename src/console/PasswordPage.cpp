/*
 * Checks and stores a new administrator password. An event filter on the two boxes turns Tab and
 * Enter into a move to the other box and hands other typed keys to typeUpperCase. Save compares
 * the two boxes, hashes the text and writes only the hash to the settings.
 */
#include "console/PasswordPage.h"

#include "console/ConsoleMessages.h"
#include "console/TypedKeys.h"
#include "store/ACCDATA.h"
#include "store/PasswordForm.h"
#include "store/Settings.h"

#include <QKeyEvent>

namespace console {

namespace {

const QString kNoPassword = QStringLiteral("No Password Entered");
const QString kNoVerification = QStringLiteral("Password Verification Required");
const QString kVerificationFailed = QStringLiteral("Password Verification Failed");
const QString kPasswordNotSaved = QStringLiteral("The new password could not be saved in the settings database");
const QString kRunOnly = QStringLiteral(". It applies only until the program ends");
const QString kPasswordNotSavedLog = QStringLiteral("Lullmeter, Console, Admin Password Not Saved");

}  // namespace

PasswordPage::PasswordPage(QWidget* parent) : QGroupBox(parent) {
    setupUi(this);
    // One limit with the login box, or a long password would no longer match there.
    for (QLineEdit* box : {Text15, Text16}) box->setMaxLength(store::kPasswordMaxLength);
    Text15->installEventFilter(this);
    Text16->installEventFilter(this);
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void PasswordPage::enter() {
    show();
    Command5->setEnabled(false);
    // Only the first box is emptied; Text16 keeps whatever it held.
    Text15->setFocus();
    Text15->clear();
}

bool PasswordPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != Text15 && watched != Text16)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = typedCharacter(key);
    // Keys that type no character pass through unfiltered and leave Save as it is.
    if (code == 0) return false;
    // Any typed key in the verification box enables Save, Tab and Enter included.
    if (watched == Text16) Command5->setEnabled(true);
    if (code == kTabCode || code == kEnterCode) {
        (watched == Text15 ? Text16 : Text15)->setFocus();
        return true;
    }
    return typeUpperCase(static_cast<QLineEdit*>(watched), key);
}

void PasswordPage::Command5_Click() {
    if (Text15->text().isEmpty()) {
        messageOver(window(), kNoPassword, rt::Icon::None);
        Text15->setFocus();
        return;
    }
    if (Text16->text().isEmpty()) {
        messageOver(window(), kNoVerification, rt::Icon::None);
        Text16->setFocus();
        return;
    }
    if (Text15->text() != Text16->text()) {
        messageOver(window(), kVerificationFailed, rt::Icon::None);
        Text15->setFocus();
        return;
    }
    // Save stays enabled after a failed write, so that the administrator can try again.
    const QString hash = store::makePasswordHash(Text15->text());
    // An empty hash counts as a failed write: nothing is stored and the old password stays.
    if (hash.isEmpty()) {
        reportFailedSave(window(), kPasswordNotSaved, kPasswordNotSavedLog);
        return;
    }
    // The settings hold the new hash before the write. A failed SAVEPASSWORD therefore leaves it
    // in force for this run, which kRunOnly tells the administrator.
    store::settings().AdminPassword = hash;
    store::ACCDATA::SAVEPASSWORD();
    if (!store::ACCDATA::saved()) {
        reportFailedSave(window(), kPasswordNotSaved + kRunOnly, kPasswordNotSavedLog);
        return;
    }
    Command5->setEnabled(false);
}

}  // namespace console
