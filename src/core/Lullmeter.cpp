#include "core/Lullmeter.h"

#include "runtime/Registry.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace core {

namespace {
QString timerName(const char* name) { return QStringLiteral("Lullmeter.") + QLatin1String(name); }
}  // namespace

#define LULLMETER_TIMER(name) name(timerName(#name), [this] { name##_Timer(); })

Lullmeter::Lullmeter()
    : rt::Form(QStringLiteral("Lullmeter")),
      LULLMETER_TIMER(Timer),
      LULLMETER_TIMER(Timer1),
      LULLMETER_TIMER(Timer2),
      LULLMETER_TIMER(Timer3),
      LULLMETER_TIMER(Timer6),
      LULLMETER_TIMER(Timer9),
      LULLMETER_TIMER(Timer11),
      LULLMETER_TIMER(Timer12),
      LULLMETER_TIMER(Timer13),
      LULLMETER_TIMER(Timer16),
      LULLMETER_TIMER(Timer17),
      LULLMETER_TIMER(Timer18),
      LULLMETER_TIMER(Timer19),
      LULLMETER_TIMER(Timer20),
      LULLMETER_TIMER(Timer21),
      LULLMETER_TIMER(Timer22) {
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
    registerFields();
}

#undef LULLMETER_TIMER

Lullmeter::~Lullmeter() {
    auto& reg = rt::Registry::instance();
    for (const auto& item : mnucommon.items)
        if (!item->name.isEmpty()) reg.removeMenuItem(item.get());
    for (const char* name : {"ServiceTicks", "UserDelaySeconds", "LowCpuSeconds", "CpuWatchSeconds"})
        reg.removeVar(QStringLiteral("Lullmeter.") + QLatin1String(name));
}

void Lullmeter::buildMenu() {
    mnucommon.name = QStringLiteral("mnucommon");
    mnucommon.caption = QStringLiteral("Common Tasks");
    CONFIG1 = mnucommon.add(QStringLiteral("CONFIG1"), QStringLiteral("Administration"));
    VWAEL = mnucommon.add(QStringLiteral("VWAEL"), QStringLiteral("View Windows Application Events Logs"));
    mnucommon.add(QString(), QStringLiteral("-"));
    DS = mnucommon.add(QStringLiteral("DS"), QStringLiteral("Delay Shutdown for 30 Mins"), false);
    mnucommon.add(QString(), QStringLiteral("-"));
    SHUTDOWN1 = mnucommon.add(QStringLiteral("SHUTDOWN1"), QStringLiteral("Shutdown PC"));
    HIBER = mnucommon.add(QStringLiteral("HIBER"), QStringLiteral("Hibernate PC"));
    mnucommon.add(QString(), QStringLiteral("-"));
    RPCM = mnucommon.add(QStringLiteral("RPCM"), QStringLiteral("Run Maintenance Now"));
    RPCMS = mnucommon.add(QStringLiteral("RPCMS"), QStringLiteral("Run Maintenance and Shutdown"));
    mnucommon.add(QString(), QStringLiteral("-"));
    VER = mnucommon.add(QStringLiteral("VER"), QStringLiteral("Version "));
    CONFIG1->onClick = [this] { CONFIG1_Click(); };
    VWAEL->onClick = [this] { VWAEL_Click(); };
    DS->onClick = [this] { DS_Click(); };
    SHUTDOWN1->onClick = [this] { SHUTDOWN1_Click(); };
    HIBER->onClick = [this] { HIBER_Click(); };
    RPCM->onClick = [this] { RPCM_Click(); };
    RPCMS->onClick = [this] { RPCMS_Click(); };
    auto& reg = rt::Registry::instance();
    for (const auto& item : mnucommon.items)
        if (!item->name.isEmpty()) reg.addMenuItem(item.get());
}

void Lullmeter::registerFields() {
    auto& reg = rt::Registry::instance();
    reg.addVar(QStringLiteral("Lullmeter.ServiceTicks"), [this] { return rt::varText(ServiceTicks); });
    reg.addVar(QStringLiteral("Lullmeter.UserDelaySeconds"), [this] { return rt::varText(UserDelaySeconds); });
    reg.addVar(QStringLiteral("Lullmeter.LowCpuSeconds"), [this] { return rt::varText(LowCpuSeconds); });
    reg.addVar(QStringLiteral("Lullmeter.CpuWatchSeconds"), [this] { return rt::varText(CpuWatchSeconds); });
}

}  // namespace core
