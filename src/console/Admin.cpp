#include "console/Admin.h"

#include "console/CompactTabStyle.h"
#include "console/ConsoleForms.h"
#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "runtime/Registry.h"
#include "store/ACCDATA.h"
#include "store/AdministratorLogin.h"

#include <QCloseEvent>
#include <QTabBar>

namespace console {

namespace {

constexpr int kFactoryWatch_ms = 500;  // Timer2

enum Tab { EnergySaving, Maintenance, Shutdown, Password, Agreement };

}  // namespace

Admin::Admin() : DesignedForm(QStringLiteral("Admin")) {
    // The first tab is selected at creation: only its page shows.
    for (QWidget* page : std::initializer_list<QWidget*>{Frame10, Frame6, Frame8, Frame9}) page->hide();
    // A page is chosen only by releasing the mouse button over the tab strip; the wheel and the
    // keyboard would change the tab without showing its page.
    TabStrip1->tabBar()->setFocusPolicy(Qt::NoFocus);
    auto* tabStyle = new CompactTabStyle;
    tabStyle->setParent(TabStrip1->tabBar());
    TabStrip1->tabBar()->setStyle(tabStyle);
    TabStrip1->tabBar()->installEventFilter(this);
    TabStrip1->installEventFilter(this);
    m_registrations.addVar(QStringLiteral("Admin.DaySecurity"), [this] { return rt::varText(Frame1->DaySecurity); });
}

Admin::~Admin() = default;

void Admin::Form_Load() {
    auto& s = core::state();
    store::ACCDATA::SHOWENERGYSCHEDULE();
    if (s.EnergyBarLoaded == 1) core::forms().ENERGYDISPLAY.unload();
    s.ConsoleSession = 1;
    s.ConsoleOpen = 1;
    Frame1->prepare();
    Frame1->SetScheduleEditorEnabled();
    Timer2.setInterval(kFactoryWatch_ms);
    auto* desktop = platform::get().desktop;
    moveTw((rt::pixelsToTwips(desktop->screenWidthPx()) - widthTw()) / 2,
           (rt::pixelsToTwips(desktop->screenHeightPx()) - heightTw()) / 2);
    show();
    activateWindow();
}

void Admin::SAVEDATA() { Frame1->SAVEDATA(); }

bool Admin::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (watched == TabStrip1->tabBar()) TabStrip1_MouseUp();
            return false;
        case QEvent::Wheel:
        case QEvent::KeyPress:
            return true;
        default:
            return false;
    }
}

void Admin::TabStrip1_MouseUp() {
    SAVEDATA();
    Timer2.setInterval(0);
    for (QWidget* page : std::initializer_list<QWidget*>{Frame1, Frame10, Frame6, Frame8, Frame9}) page->hide();
    switch (TabStrip1->currentIndex()) {
        case EnergySaving:
            Frame1->show();
            Timer2.setInterval(kFactoryWatch_ms);
            break;
        case Maintenance:
            Frame10->ReloadOptions();
            Frame10->show();
            break;
        case Shutdown:
            store::ACCDATA::SHOWOPTIONS();
            Frame6->show();
            break;
        case Password:
            Frame8->enter();
            break;
        case Agreement:
            Frame9->show();
            break;
        default:
            break;
    }
}

void Admin::Timer1_Timer() {
    if (Timer1.interval() == 0) return;
    Timer1.setInterval(0);
    forms().login.unload();
    core::mainWindow().MENOFF();
}

void Admin::Timer2_Timer() { Frame1->watchFactorySchedule(); }

void Admin::Timer3_Timer() {
    if (Timer3.interval() == 0) return;
    Timer3.setInterval(0);
    forms().VirusScanType.unload();
}

void Admin::Timer4_Timer() {
    if (Timer4.interval() == 0) return;
    Timer4.setInterval(0);
    forms().DefScanType.unload();
}

void Admin::closeEvent(QCloseEvent* event) {
    // The window never refuses to close.
    event->accept();
    forms().Admin.unload();
}

void Admin::Form_Unload() {
    Form_QueryUnload();
    auto& s = core::state();
    s.ConsoleOpen = 0;
    SAVEDATA();
    if (Frame10->saveEnabled()) Frame10->Command6_Click();
    s.ConsoleSession = 0;
    // The console's last writes are done: the settings service takes no more without a new login.
    store::endAdministratorSession();
    handBack();
    // The window's timers go with it.
    for (rt::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer4}) timer->setInterval(0);
}

void Admin::Form_QueryUnload() {
    auto& s = core::state();
    s.ConsoleOpen = 0;
    s.ConsoleSession = 0;
    SAVEDATA();
    handBack();
}

void Admin::handBack() {
    // The service's stop unloads the main window before this one: using it would load it anew.
    const bool mainLoaded = core::mainWindowExists();
    if (mainLoaded) core::mainWindow().MENON();
    core::state().ConsoleRequested = 0;
    // While the thirty-minute delay runs, its own timer resumes the countdown when it ends.
    if (mainLoaded && core::state().UserDelayed == 0) core::mainWindow().Timer1.setInterval(core::kScheduleCheck_ms);
}

}  // namespace console
