/*
 * Builds the hidden main window and its tray menu, and registers the menu and four counters by
 * name for the tests. Unloading or closing the window removes the tray icon.
 */
#include "core/Lullmeter.h"

#include "runtime/Registry.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace core {

Lullmeter::Lullmeter() : rt::Form(QStringLiteral("Lullmeter")) {
    setWindowTitle(QStringLiteral("Lullmeter"));
    buildMenu();
    m_registered.addMenu(mnucommon);
    // Each entry reads its member through a member pointer when asked, so it reports the current
    // value, not the one at construction.
    auto field = [this](const char* name, auto member) {
        m_registered.addVar(formName() + QLatin1Char('.') + QLatin1String(name),
                            [this, member] { return rt::varText(this->*member); });
    };
    field("ServiceTicks", &Lullmeter::ServiceTicks);
    field("UserDelaySeconds", &Lullmeter::UserDelaySeconds);
    field("LowCpuSeconds", &Lullmeter::LowCpuSeconds);
    field("CpuWatchSeconds", &Lullmeter::CpuWatchSeconds);
}

Lullmeter::~Lullmeter() = default;

std::function<QPushButton*(rt::Form&)> Lullmeter::hiddenButton(const char* caption) {
    // The closure keeps only the caption pointer, so the caption must outlive the button's
    // creation, as a string literal does.
    return [caption](rt::Form& form) { return new QPushButton(QLatin1String(caption), &form); };
}

void Lullmeter::Form_Unload() { DeleteIcon(); }

void Lullmeter::closeEvent(QCloseEvent* event) {
    DeleteIcon();
    event->accept();
}

void Lullmeter::focusOutEvent(QFocusEvent* event) {
    hide();
    rt::Form::focusOutEvent(event);
}

}  // namespace core
