/*
 * Provides the fake program the scenario tests start by name. On start it builds a form of Qt
 * widgets, registers that form, a set of variables, a timer and the menu items with rt::Registry,
 * and puts an icon in the tray. All its state lives in one State object held by g_state; handlers
 * and getters look it up when they run instead of capturing it, so start can replace it and reset
 * can drop it in one step.
 */
#include "FakeProgram.h"

#include "scenario/ProgramLauncher.h"

#include "platform/Platform.h"
#include "runtime/Registry.h"
#include "runtime/Runtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>

namespace scenario::test {

namespace {

// Owns everything one run of the program creates. Resetting main unloads the form, which the timer
// does on its fourth tick.
struct State {
    std::unique_ptr<rt::Form> main;
    std::unique_ptr<rt::Timer> timer;
    rt::Menu menu;
    int ticks = 0;
    // Stays -1 until a grid cell is clicked.
    int row = -1;
    int scroll = 0;
    int tabReleases = 0;
    QString chosen;
    QString arguments;
};

// Null before the first start and after reset. The form slot checks for null; the variable getters
// and handlers dereference it directly, so they depend on start having run.
std::unique_ptr<State> g_state;

// Parents the widget to the form, so the form deletes it, and places it through rt::Form::placeTw;
// when no size is given it gets 1500 by 375.
template <typename W>
W* add(rt::Form* form, const char* name, int left, int top, int width = 1500, int height = 375) {
    auto* widget = new W(form);
    widget->setObjectName(QLatin1String(name));
    rt::Form::placeTw(widget, left, top, width, height);
    return widget;
}

// Sets the starting values that the scenarios check: Text2 hidden, Label1 reading "Ready" in a
// struck-out font, Command3 disabled, the scroll bar at 5 of 0..10 and the progress bar at 40 of
// 0..200.
void buildForm(State& s) {
    s.main = std::make_unique<rt::Form>(QStringLiteral("Main"));
    rt::Form* form = s.main.get();
    form->setWindowTitle(QStringLiteral("Fake Main"));
    form->resizeTw(9000, 7500);
    form->moveTw(150, 300);

    auto* text1 = add<QLineEdit>(form, "Text1", 0, 0);
    auto* text2 = add<QLineEdit>(form, "Text2", 0, 400);
    text2->hide();
    auto* label1 = add<QLabel>(form, "Label1", 1600, 0);
    label1->setText(QStringLiteral("Ready"));
    QFont struck = label1->font();
    struck.setStrikeOut(true);
    label1->setFont(struck);
    auto* command1 = add<QPushButton>(form, "Command1", 1600, 400);
    command1->setText(QStringLiteral("&Go"));
    auto* command2 = add<QPushButton>(form, "Command2", 1600, 800);
    command2->setText(QStringLiteral("E&xit"));
    auto* command3 = add<QPushButton>(form, "Command3", 1600, 1200);
    command3->setEnabled(false);
    auto* command4 = add<QPushButton>(form, "Command4", 1600, 1600);
    auto* command5 = add<QPushButton>(form, "Command5", 1600, 2000);
    add<QCheckBox>(form, "Check1", 0, 800)->setText(QStringLiteral("Weekend"));
    auto* combo = add<QComboBox>(form, "Combo1", 0, 1200);
    combo->addItems({QStringLiteral("Restart"), QStringLiteral("Shutdown")});
    auto* list = add<QListWidget>(form, "List1", 0, 1600, 1500, 1500);
    list->addItems({QStringLiteral("one"), QStringLiteral("two")});
    auto* grid = add<QTableWidget>(form, "GRID1", 3200, 0, 4500, 2500);
    grid->setRowCount(3);
    grid->setColumnCount(2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
    auto* scroll = add<QScrollBar>(form, "VScroll1", 3200, 2600, 255, 1500);
    scroll->setRange(0, 10);
    scroll->setValue(5);
    auto* progress = add<QProgressBar>(form, "ProgressBar1", 3200, 4200);
    progress->setRange(0, 200);
    progress->setValue(40);
    auto* tabs = add<QTabBar>(form, "TabStrip1", 0, 5000, 6000, 450);
    tabs->addTab(QStringLiteral("Eula"));
    // The doubled ampersand shows one literal "&"; the Tabs case expects the tab to be seen as
    // "Shutdown & Shortcuts".
    tabs->addTab(QStringLiteral("Shutdown && Shortcuts"));
    add<QGroupBox>(form, "Frame1", 6000, 5000)->setTitle(QStringLiteral("Options"));

    // Starts a process with style 1 before asking yes or no, so a script can only expect the
    // process line once an answer was queued. "Yes && done" is set as the caption, and the label's
    // text reads "Yes & done".
    QObject::connect(command1, &QPushButton::clicked, [label1] {
        platform::get().processes->start(QStringLiteral("notepad.exe c:\\x.txt"), 1);
        const rt::Answer answer = rt::MsgBox(QStringLiteral("Are you \"sure\"?"), rt::Buttons::YesNo);
        label1->setText(answer == rt::Answer::Yes ? QStringLiteral("Yes && done") : QStringLiteral("No"));
    });
    QObject::connect(command2, &QPushButton::clicked, [] { rt::End(); });
    QObject::connect(command4, &QPushButton::clicked, [label1] {
        // A 60 s sleep in virtual time; the Sleep cases place their "at" actions inside it.
        rt::Sleep(60 * 1000);
        label1->setText(QStringLiteral("Slept"));
    });
    // A long action that keeps the window alive, pumping events between short sleeps.
    QObject::connect(command5, &QPushButton::clicked, [label1] {
        // Loops 600 times, 100 ms apart, pumping events each round. The
        // EndInsideAHandlerThatPumpsStopsIt case expects End, clicked during the loop, to keep the
        // line below from running.
        const qint64 until_ms = rt::runtime().tickMs() + 60 * 1000;
        while (rt::runtime().tickMs() < until_ms) {
            rt::DoEvents();
            rt::Sleep(100);
        }
        label1->setText(QStringLiteral("Pumped"));
    });
    // Enter upper-cases the whole text, e.g. "abc" becomes "ABC", and a later "d" key gives
    // "ABCd".
    QObject::connect(text1, &QLineEdit::returnPressed, [text1] { text1->setText(text1->text().toUpper()); });
    QObject::connect(combo, &QComboBox::activated, [combo](int) { g_state->chosen = combo->currentText(); });
    QObject::connect(grid, &QTableWidget::cellClicked, [](int row, int) { g_state->row = row; });
    QObject::connect(scroll, &QScrollBar::valueChanged, [](int value) { g_state->scroll = value; });
    QObject::connect(tabs, &QTabBar::tabBarClicked, [](int) { ++g_state->tabReleases; });
    form->show();
}

// Each start makes a new State; replacing the old one destroys its form and timer, which is why
// starting again resets Ticks to 0.
void start() {
    g_state = std::make_unique<State>();
    State& s = *g_state;
    // Captured once at start, so the Arguments variable shows the command line of the latest
    // start.
    s.arguments = platform::get().system->commandLineArguments();
    buildForm(s);

    rt::Registry& registry = rt::Registry::instance();
    // The first function says whether the form is loaded and the second returns it; both return
    // false or null once the timer has reset main or the state is gone.
    registry.addForm(QStringLiteral("Main"), rt::FormSlot{[] { return g_state && g_state->main; },
                                                          [] { return g_state ? g_state->main.get() : nullptr; }});
    registry.addVar(QStringLiteral("Ticks"), [] { return rt::varText(g_state->ticks); });
    registry.addVar(QStringLiteral("Main.Row"), [] { return rt::varText(g_state->row); });
    registry.addVar(QStringLiteral("Scroll"), [] { return rt::varText(g_state->scroll); });
    registry.addVar(QStringLiteral("TabReleases"), [] { return rt::varText(g_state->tabReleases); });
    registry.addVar(QStringLiteral("Chosen"), [] { return rt::varText(g_state->chosen); });
    registry.addVar(QStringLiteral("Arguments"), [] { return rt::varText(g_state->arguments); });
    // A fixed two-item list; the Vars case expects its text to be "a,b".
    registry.addVar(QStringLiteral("Days"), [] {
        return rt::varText(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    });

    // Three ticks log an event; the fourth unloads the form.
    s.timer = std::make_unique<rt::Timer>(QStringLiteral("Main.Timer1"), [] {
        State& st = *g_state;
        if (++st.ticks == 3) platform::get().eventLog->write(0, 105, QStringLiteral("Three \"ticks\""));
        if (st.ticks == 4) st.main.reset();
    });
    s.timer->setInterval(1000);

    rt::MenuItem* configure = s.menu.add(QStringLiteral("CONFIG1"), QStringLiteral("&Configure"));
    configure->onClick = [] {
        // Looks Text1 up through main, so choosing this item needs the form to be loaded.
        g_state->main->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("configured"));
    };
    // The false argument adds the item disabled; clicking it fails in the TrayAndMenu case.
    s.menu.add(QStringLiteral("DS"), QStringLiteral("Disabled && gone"), false);
    // Registers the items that exist at this point, CONFIG1 and DS, by the names they were added
    // under.
    for (const auto& item : s.menu.items) registry.addMenuItem(item.get());
    platform::get().tray->add(platform::TrayPicture::Normal, QStringLiteral("Fake tip"));
    platform::get().tray->setMouseHandler([](int message) {
        // Only a right-button press opens the popup with this program's menu; every other mouse
        // message is ignored.
        if (message == platform::kRightButtonDown) platform::get().tray->popupMenu(g_state->menu);
    });
}

}  // namespace

// Binds the program name used by start lines to this file's start function.
void FakeProgram::registerWithRunner() { registerProgram(QStringLiteral("lullmeter"), start); }

void FakeProgram::reset() {
    // The registry is cleared before the state is released, so no registered getter that
    // dereferences g_state is left behind once it is null.
    rt::Registry::instance().clear();
    g_state.reset();
}

}  // namespace scenario::test
