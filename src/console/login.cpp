#include "console/login.h"

#include "console/ConsoleForms.h"
#include "console/ConsoleMessages.h"
#include "console/TypedKeys.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/OnTop.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "store/ACCDATA.h"
#include "store/AdministratorLogin.h"
#include "store/PasswordForm.h"
#include "store/Settings.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace console {

namespace {

constexpr int kUnloadLogin_ms = 10;  // Admin.Timer1

const QString kChooseAccount = QStringLiteral("<Choose your login Account>");
const QString kWrongPassword = QStringLiteral("Password is incorrect !");
const QString kSelectionOnly = QStringLiteral("Make Selection only");
const QString kResetRefused = QStringLiteral("Administrator rights are required to reset the password");
const QString kResetNotSaved = QStringLiteral("The default password could not be saved in the settings database");
const QString kResetNotSavedLog = QStringLiteral("Lullmeter, Console, Admin Password Reset Not Saved");

}  // namespace

login::login() : DesignedForm(QStringLiteral("login")) {
    // One limit with the password page, or a long password set there would no longer match here.
    Text1->setMaxLength(store::kPasswordMaxLength);
    Combo1->installEventFilter(this);
    Text1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void login::Form_Load() {
    Combo1->addItem(store::settings().AccountName);
    if (Combo1->count() == 1) Combo1->setCurrentIndex(0);
    auto* desktop = platform::get().desktop;
    moveTw((rt::pixelsToTwips(desktop->screenWidthPx()) - widthTw()) / 2,
           (rt::pixelsToTwips(desktop->screenHeightPx()) - heightTw()) / 2);
    show();
    activateWindow();
    core::SetTopMost(this, core::kTopMost);
    Text1->setFocus();
}

void login::Form_Unload() { handBack(); }

void login::closeEvent(QCloseEvent* event) {
    event->accept();
    forms().login.unload();
}

void login::handBack() {
    // The service's stop unloads the main window before this one: using it would load it anew.
    if (!core::mainWindowExists()) return;
    core::mainWindow().MENON();
    const auto& s = core::state();
    if (s.ConsoleSession == 0 && s.UserDelayed == 0) core::mainWindow().Timer1.setInterval(core::kScheduleCheck_ms);
}

bool login::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = typedCharacter(key);
    if (watched == Combo1) {
        // The account is only ever chosen from the list; keys that type nothing still move in it.
        if (code == 0) return key->key() == Qt::Key_Delete;
        if (code == kTabCode || code == kEnterCode) {
            Text1->setFocus();
            return true;
        }
        messageOver(this, kSelectionOnly, rt::Icon::Critical);
        return true;
    }
    if (watched == Text1) {
        if (code == kEnterCode) {
            Command1_Click();
            return true;
        }
        return typeUpperCase(Text1, key);
    }
    return false;
}

void login::showAgain() {
    show();
    activateWindow();
    // Not left on the reset button, where the Enter that ends the typed password would reset again.
    Text1->setFocus();
}

void login::Command1_Click() {
    if (!store::logInAsAdministrator(Text1->text())) {
        messageOver(this, kWrongPassword, rt::Icon::Critical);
        Text1->clear();
        Text1->setFocus();
        return;
    }
    auto& s = core::state();
    if (s.RequestMode != core::RequestConsole) return;
    hide();
    forms().Admin.get().Timer1.setInterval(kUnloadLogin_ms);
    s.RequestMode = core::RequestNone;
}

void login::Command2_Click() {
    hide();
    // Anyone at the PC could otherwise take the console over with the installation's default
    // password: the reset is an administrator's act, as for the reset switch.
    if (!platform::get().system->isAdministrator()) {
        messageOver(nullptr, kResetRefused, rt::Icon::Critical);
        showAgain();
        return;
    }
    store::ACCDATA::RESETPASSWORD();
    const bool saved = store::ACCDATA::saved();
    Combo1->setCurrentText(kChooseAccount);
    if (Combo1->count() == 1) Combo1->setCurrentIndex(0);
    if (!saved) reportFailedSave(nullptr, kResetNotSaved, kResetNotSavedLog);
    showAgain();
}

}  // namespace console
