#include "core/EULA.h"

#include "common/LogEvent.h"
#include "core/AgreementText.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "platform/Platform.h"
#include "runtime/Runtime.h"
#include "store/ACCDATA.h"
#include "store/Settings.h"
#include "store/StoreConnection.h"

#include <QKeyEvent>

namespace core {

namespace {
constexpr int kAcceptedPause_ms = 2000;
}  // namespace

EULA::EULA() : DesignedForm(QStringLiteral("EULA")) {
    Text1->setPlainText(agreementText());
    Check1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void EULA::Form_Load() {
    auto* desktop = platform::get().desktop;
    moveTw((rt::pixelsToTwips(desktop->screenWidthPx()) - widthTw()) / 2,
           (rt::pixelsToTwips(desktop->screenHeightPx()) - heightTw()) / 2);
    show();
}

bool EULA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Check1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and back-tab still move the focus on; no key toggles the box on its own, so each key
        // inverts it exactly once, when it is released (a held key counts once).
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) Check1_KeyUp();
        return true;
    }
    return DesignedForm::eventFilter(watched, event);
}

void EULA::Check1_KeyUp() { Check1->setChecked(!Check1->isChecked()); }

void EULA::Command1_Click() { rt::End(); }

void EULA::Command2_Click() {
    if (!Check1->isChecked()) {
        hide();
        rt::MsgBox(QStringLiteral("You must agree to [End user license agreement] first, tick the [I Agree] box"),
                   rt::Buttons::Ok, rt::Icon::Critical, programTitle());
        show();
        return;
    }
    store::settings().EulaAccepted = QStringLiteral("1");
    Check1->setEnabled(false);
    Command2->setEnabled(false);
    Command1->setEnabled(false);
    setCursor(Qt::WaitCursor);
    store::ACCDATA::SAVEEULA();
    const bool saved = store::ACCDATA::saved();
    rt::Sleep(kAcceptedPause_ms);
    unsetCursor();
    hide();
    // The acceptance holds for this installation all the same; the administrator must hear that the
    // database did not take it, as of any other write.
    if (!saved) reportUnsavedAcceptance();
    mainWindow().FIRSTSTART();
}

void EULA::reportUnsavedAcceptance() {
    common::LogEvent(platform::EventError, common::EventIdGeneral,
                     QStringLiteral("Lullmeter, the End User License Agreement's acceptance was not written to ") +
                         store::StoreConnection::databaseFile());
    rt::MsgBox(QStringLiteral("The acceptance of the End User License Agreement could not be saved in the settings "
                              "database"),
               rt::Buttons::Ok, rt::Icon::Critical, programTitle());
}

}  // namespace core
