// The console's designed windows and pages against their design tables in twips: a .ui edited in
// Designer must not drift from the sizes, fonts, captions and tab order that the windows are built to.

#include "ConsoleFixture.h"

#include "core/AgreementText.h"
#include "core/EULA.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// Point sizes of the form font and of the tab strip's font. The test compares them as exact
// floating values.
constexpr double kFormPoints = 8.25;
constexpr double kTabPoints = 7;
// A title bar with the system menu and close button only. The customize hint leaves out the
// minimize and maximize buttons, which are not listed.
constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// One control of a design table: its object name, Qt class name and geometry. Bold and size
// default to the form's normal font.
struct ControlDesign {
    const char* name;
    const char* kind;
    int left, top, width, height;  // twips, within the control's container
    bool bold = false;
    double points = kFormPoints;
};

// One window: its object name, a factory, its size in twips, its caption, its controls, and the
// names whose tab order is checked, first to last.
struct FormDesign {
    const char* name;
    std::function<std::unique_ptr<rt::Form>()> make;
    int widthTw, heightTw;
    const char* title;
    std::vector<ControlDesign> controls;
    std::vector<const char*> tabOrder;
};

// Lets gtest print a parameter by its name instead of by its bytes.
void PrintTo(const FormDesign& design, std::ostream* out) { *out << design.name; }

class ConsoleDesignTest : public ::testing::TestWithParam<FormDesign> {};

// Checks each designed window: fixed size, caption, close-box-only flags and Verdana font, then
// each listed control's class, geometry, point size and boldness.
TEST_P(ConsoleDesignTest, MatchesItsTable) {
    ensureTestApplication();
    const FormDesign& design = GetParam();
    const std::unique_ptr<rt::Form> form = design.make();

    EXPECT_EQ(form->objectName(), QLatin1String(design.name));
    EXPECT_EQ(form->widthTw(), design.widthTw);
    EXPECT_EQ(form->heightTw(), design.heightTw);
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(design.title));
    EXPECT_EQ(form->windowFlags(), kCloseBoxOnly);
    EXPECT_EQ(form->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(form->font().pointSizeF(), kFormPoints);

    for (const ControlDesign& control : design.controls) {
        SCOPED_TRACE(control.name);
        const auto* widget = form->findChild<QWidget*>(QLatin1String(control.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), control.kind);
        // Each of left, top, width and height is converted from twips on its own, so the expected
        // right edge is the left plus the width in pixels, not the conversion of their sum.
        EXPECT_EQ(widget->geometry(), QRect(rt::twipsToPixels(control.left), rt::twipsToPixels(control.top),
                                            rt::twipsToPixels(control.width), rt::twipsToPixels(control.height)));
        EXPECT_EQ(widget->font().pointSizeF(), control.points);
        EXPECT_EQ(widget->font().bold(), control.bold);
    }
    // The tab order of the named controls: their order in the focus chain, from the first one.
    QStringList wanted;
    for (const char* name : design.tabOrder) wanted << QLatin1String(name);
    QStringList seen;
    const QWidget* first = form->findChild<QWidget*>(wanted.front());
    ASSERT_NE(first, nullptr);
    const QWidget* widget = first;
    // Walks the whole focus ring from the first wanted control back to it, keeping only listed
    // controls that take tab focus. A listed control without tab focus, or one out of order, makes
    // the lists differ.
    do {
        if (wanted.contains(widget->objectName()) && (widget->focusPolicy() & Qt::TabFocus))
            seen << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    EXPECT_EQ(seen, wanted);
}

// Every page of the administration tab strip has this geometry. page() copies it and sets only the
// name and class.
const ControlDesign kPage{"", "", 120, 720, 8535, 5295};

ControlDesign page(const char* name, const char* kind) {
    ControlDesign design = kPage;
    design.name = name;
    design.kind = kind;
    return design;
}

// The name generator turns each design's name into the test's suffix. In the login table, four of
// the seven controls are in the tab list. In the administration table the tab order Text15,
// Text16, Text17 differs from the top-to-bottom order, since Text17 at 2040 lies above Text15 at
// 2880.
INSTANTIATE_TEST_SUITE_P(Windows, ConsoleDesignTest,
                         ::testing::Values(FormDesign{"login",
                                                      [] { return std::make_unique<console::login>(); },
                                                      6555,
                                                      1980,
                                                      "Lullmeter - Login",
                                                      {{"Image3", "QLabel", 0, 120, 2205, 1770},
                                                       {"Text2", "QLineEdit", 2280, 120, 975, 285},
                                                       {"Combo1", "QComboBox", 3240, 120, 3255, 315},
                                                       {"Text3", "QLineEdit", 2280, 600, 975, 285},
                                                       {"Text1", "QLineEdit", 3240, 600, 3255, 285},
                                                       {"Command1", "QPushButton", 2280, 1080, 4215, 375, true},
                                                       {"Command2", "QPushButton", 2280, 1560, 4215, 375, true}},
                                                      {"Combo1", "Text1", "Command1", "Command2"}},
                                           FormDesign{"Admin",
                                                      [] { return std::make_unique<console::Admin>(); },
                                                      8805,
                                                      6150,
                                                      "Lullmeter  -  Administration",
                                                      {{"TabStrip1", "QTabWidget", 0, 0, 8805, 6150, false, kTabPoints},
                                                       page("Frame1", "console::SchedulePage"),
                                                       page("Frame10", "console::OptionsPage"),
                                                       page("Frame6", "console::ShutdownPage"),
                                                       page("Frame8", "console::PasswordPage"),
                                                       page("Frame9", "console::AgreementPage"),
                                                       {"Label1", "QLabel", 3720, 1560, 4575, 255},
                                                       {"Text17", "QLineEdit", 3720, 2040, 4575, 285, true},
                                                       {"Label5", "QLabel", 3720, 2520, 4575, 255},
                                                       {"Text15", "QLineEdit", 3720, 2880, 4575, 285, true},
                                                       {"Label3", "QLabel", 3720, 3360, 4575, 255},
                                                       {"Text16", "QLineEdit", 3720, 3720, 4575, 285, true},
                                                       {"Command5", "QPushButton", 3720, 4320, 4575, 375, true},
                                                       {"Image4", "QLabel", 240, 240, 3480, 4710},
                                                       {"Image5", "QLabel", 3600, 250, 4845, 1020}},
                                                      {"Text15", "Text16", "Text17", "Command5"}}),
                         [](const ::testing::TestParamInfo<FormDesign>& info) { return std::string(info.param.name); });

// The tab captions in order; "&&" in a tab text shows a single ampersand. The window opens on
// Frame1 with the other four pages hidden and all four timers at interval 0.
TEST(ConsoleDesign, AdministrationWindowOpensOnItsFirstPage) {
    ensureTestApplication();
    console::Admin admin;
    QStringList tabs;
    for (int i = 0; i < admin.TabStrip1->count(); ++i) tabs << admin.TabStrip1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("Energy Saving Configuration"),
                                 QStringLiteral("Out of Hours Maintenance"), QStringLiteral("Shutdown && Shortcuts"),
                                 QStringLiteral("Change Admin Password"), QStringLiteral("Eula")}));
    EXPECT_EQ(admin.TabStrip1->currentIndex(), 0);
    EXPECT_FALSE(admin.Frame1->isHidden());
    for (QWidget* page : std::initializer_list<QWidget*>{admin.Frame10, admin.Frame6, admin.Frame8, admin.Frame9})
        EXPECT_TRUE(page->isHidden()) << page->objectName().toStdString();
    for (rt::Timer* timer : {&admin.Timer1, &admin.Timer2, &admin.Timer3, &admin.Timer4})
        EXPECT_EQ(timer->interval(), 0);
}

// The tab page and the agreement window both show core::agreementText, and the page's copy is
// read-only with its check box ticked and disabled. The length and product-name checks fail on an
// empty or wrong text.
TEST(ConsoleDesign, AgreementPageAndAgreementWindowShowTheOneAgreementText) {
    ensureTestApplication();
    console::Admin admin;
    core::EULA window;
    const QString text = core::agreementText();
    EXPECT_GT(text.size(), 15000);
    EXPECT_TRUE(text.contains(QStringLiteral("Lullmeter Enterprise")));
    EXPECT_EQ(admin.Frame9->Text18->toPlainText(), text);
    EXPECT_EQ(window.Text1->toPlainText(), text);
    EXPECT_TRUE(admin.Frame9->Text18->isReadOnly());
    EXPECT_TRUE(admin.Frame9->Check10->isChecked());
    EXPECT_FALSE(admin.Frame9->Check10->isEnabled());
}

}  // namespace
