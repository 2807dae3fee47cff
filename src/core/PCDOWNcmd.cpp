#include "core/PCDOWNcmd.h"

#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/MaintenanceRunner.h"
#include "core/OnTop.h"
#include "core/SharedState.h"
#include "core/ShutdownChoices.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace core {

PCDOWNcmd::PCDOWNcmd() : DesignedForm(QStringLiteral("PCDOWNcmd")) {
    for (const ShutdownChoiceText& entry : kShutdownChoices) {
        auto* picture = findChild<QLabel*>(QLatin1String(entry.picture));
        picture->installEventFilter(this);
    }
    // The captions lie over their pictures: a click on a caption is a click on its picture.
    for (QLabel* caption : {Label7, Label6, Label3, Label4, Label5})
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);
    connect(Combo1, &QComboBox::editTextChanged, this, [this] { Combo1_Change(); });
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

PCDOWNcmd::~PCDOWNcmd() = default;

void PCDOWNcmd::Form_Load() {
    Lullmeter& main = mainWindow();
    if (auto* backdrop = forms().PCDOWN.ifLoaded()) backdrop->Timer1.setInterval(0);
    maintenanceRunner().CheckMaintRecent();
    for (rt::Timer* timer : {&main.Timer1, &main.Timer2, &main.Timer3, &main.Timer11, &main.Timer18})
        timer->setInterval(0);
    // The list is filled without raising the choice box's events; the preselected text is then set
    // as any change is, which shows its description.
    {
        const QSignalBlocker quiet(Combo1);
        for (const ShutdownChoiceText& entry : kShutdownChoices) Combo1->addItem(QLatin1String(entry.text));
        Combo1->setEditText(QString());
    }
    const ShutdownChoice preselected =
        state().MaintenanceRecent == 0 ? ShutdownChoice::MaintenanceAndShutdown : ShutdownChoice::Shutdown;
    showChoice(QLatin1String(shutdownChoice(preselected).text));
    if (state().EnergyBarLoaded == 1) forms().ENERGYDISPLAY.unload();
    Timer1.setInterval(kFirstTopmost_ms);
    auto* desktop = platform::get().desktop;
    moveTw((rt::pixelsToTwips(desktop->screenWidthPx()) - widthTw()) / 2,
           (rt::pixelsToTwips(desktop->screenHeightPx()) - heightTw()) / 2);
    show();
    SetTopMost(this, kTopMost);
}

void PCDOWNcmd::Form_Unload() {
    Timer1.setInterval(0);
    // The service's stop unloads the main window before this one: nothing is left to go back to,
    // and using the main window would load it anew.
    if (!mainWindowExists()) return;
    Lullmeter& main = mainWindow();
    if (main.Timer19.interval() == 0) main.Timer20.setInterval(kShutdownMenuAction_ms);
}

void PCDOWNcmd::SHUTING() {
    hide();
    mainWindow().Timer19.setInterval(kShutdownMenuAction_ms);
}

void PCDOWNcmd::Timer1_Timer() {
    if (Timer1.interval() == 0) return;
    Timer1.setInterval(kTopmost_ms);
    SetTopMost(this, kTopMost);
}

void PCDOWNcmd::showChoice(const QString& choiceText) {
    // The text first: its change describes the choice.
    Combo1->setEditText(choiceText);
    // The list then marks the same entry, quietly: the text is already shown and described.
    const int entry = Combo1->findText(choiceText);
    if (entry < 0) return;
    const QSignalBlocker quiet(Combo1);
    Combo1->setCurrentIndex(entry);
}

void PCDOWNcmd::describeChoice() {
    if (const ShutdownChoiceText* entry = shutdownChoiceByText(Combo1->currentText()))
        Label1->setText(QLatin1String(entry->description));
}

void PCDOWNcmd::Combo1_Change() { describeChoice(); }

void PCDOWNcmd::Combo1_Click() { describeChoice(); }

void PCDOWNcmd::disableChoosing() {
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Combo1->setEnabled(false);
}

void PCDOWNcmd::Command1_Click() {
    disableChoosing();
    mainWindow().Timer19.setInterval(kShutdownMenuAction_ms);
}

void PCDOWNcmd::Command2_Click() {
    disableChoosing();
    mainWindow().Timer20.setInterval(kShutdownMenuAction_ms);
}

void PCDOWNcmd::pictureClicked(const char* choiceText) {
    showChoice(QLatin1String(choiceText));
    describeChoice();
    SHUTING();
}

bool PCDOWNcmd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Combo1 || watched == Combo1->lineEdit()) {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return DesignedForm::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and back-tab move on; every other key is discarded and leaves the choice at "Shutdown",
        // so that the choice changes only with the mouse or by the pictures.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
        showChoice(QLatin1String(shutdownChoice(ShutdownChoice::Shutdown).text));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* picture = qobject_cast<QWidget*>(watched);
        if (picture && mouse->button() == Qt::LeftButton && picture->rect().contains(mouse->position().toPoint())) {
            for (const ShutdownChoiceText& entry : kShutdownChoices)
                if (picture->objectName() == QLatin1String(entry.picture)) pictureClicked(entry.text);
            return true;
        }
    }
    return DesignedForm::eventFilter(watched, event);
}

void PCDOWNcmd::closeEvent(QCloseEvent* event) {
    event->ignore();
    forms().PCDOWNcmd.unload();
}

}  // namespace core
