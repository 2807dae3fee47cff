#include "core/Lullmeter.h"

#include "runtime/Registry.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace core {

Lullmeter::Lullmeter() : rt::Form(QStringLiteral("Lullmeter")) {
    setWindowTitle(QStringLiteral("Lullmeter"));
    auto textBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->hide();
        return box;
    };
    Text1 = textBox("Text1");
    Text2 = textBox("Text2");
    Text3 = textBox("Text3");
    Text4 = textBox("Text4");
    Text5 = textBox("Text5");
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->hide();
        return b;
    };
    cmdHibernate = button("cmdHibernate", "Hibernate Now");
    cmdSuspend = button("cmdSuspend", "Suspend Now");
    auto list = [this](const char* name) {
        auto* l = new QListWidget(this);
        l->setObjectName(QLatin1String(name));
        l->hide();
        return l;
    };
    SHUTTING = list("SHUTTING");
    ZA1 = list("ZA1");
    ZA2 = list("ZA2");
    buildMenu();
    m_registered.addMenu(mnucommon);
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
