// Each designed window against its design table in twips: a .ui edited in Designer must not drift
// from the sizes, fonts, flags and captions that the windows are built to.

#include "FormDesignTable.h"

#include "core/ENERGYDISPLAY.h"
#include "core/EULA.h"
#include "core/Icons.h"
#include "core/PCDOWN.h"
#include "core/PCDOWNcmd.h"

namespace {

using formdesign::FormDesign;
using formdesign::kFormPoints;
// The captions under the shutdown menu's pictures.
constexpr double kCaptionPoints = 6.75;

// Parameterised fixture: gtest runs MatchesItsTable once for each FormDesign value given to
// INSTANTIATE_TEST_SUITE_P below.
class FormDesignTest : public ::testing::TestWithParam<FormDesign> {};

// formdesign::expectDesign does the whole comparison against the one table that GetParam returns;
// this test adds no checks of its own.
TEST_P(FormDesignTest, MatchesItsTable) { formdesign::expectDesign(GetParam()); }

// Each entry gives the window's name, a factory that builds a fresh instance, its width and height
// in twips (1440 to the inch), its caption, its window flags and its controls. Each control row
// gives name, class, left, top, width and height, then, where present, a point size and a flag.
// ENERGYDISPLAY, for example, must be 5790 by 645 twips. PCDOWN has an empty control list, so only
// its size, caption and flags are compared. formdesign::testName names each instance.
INSTANTIATE_TEST_SUITE_P(
    Windows, FormDesignTest,
    ::testing::Values(FormDesign{"ENERGYDISPLAY",
                                 [] { return std::make_unique<core::ENERGYDISPLAY>(); },
                                 5790,
                                 645,
                                 "",
                                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint,
                                 {{"Text1", "QLineEdit", 600, 0, 5175, 315, 9},
                                  {"Text2", "QLineEdit", 480, 1560, 615, 375},
                                  {"Command1", "QPushButton", 120, 720, 5535, 375},
                                  {"PB", "QProgressBar", 1320, 360, 3615, 255},
                                  {"Label12", "QLabel", 4920, 360, 855, 255, kFormPoints, true},
                                  {"Label1", "QLabel", 600, 360, 735, 255, kFormPoints, true},
                                  {"Image1", "QLabel", 20, 25, 555, 590},
                                  {"Image2", "QLabel", 20, 25, 555, 590}}},
                      FormDesign{"EULA",
                                 [] { return std::make_unique<core::EULA>(); },
                                 6510,
                                 4320,
                                 "Kestrix - EULA",
                                 Qt::Window | Qt::FramelessWindowHint,
                                 {{"Text1", "QPlainTextEdit", 120, 120, 6255, 3135},
                                  {"Check1", "QCheckBox", 120, 3360, 6255, 375},
                                  {"Command1", "QPushButton", 120, 3840, 3075, 375},
                                  {"Command2", "QPushButton", 3300, 3840, 3075, 375}}},
                      FormDesign{"PCDOWN",
                                 [] { return std::make_unique<core::PCDOWN>(); },
                                 4800,
                                 3600,
                                 "",
                                 Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint,
                                 {}},
                      FormDesign{"PCDOWNcmd",
                                 [] { return std::make_unique<core::PCDOWNcmd>(); },
                                 6150,
                                 3210,
                                 "Lullmeter - Shutdown Menu",
                                 Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint,
                                 {{"Image1", "QLabel", 0, 0, 6135, 1170},
                                  {"Frame1", "QFrame", 120, 450, 5910, 1275},
                                  {"Image7", "QLabel", 195, 45, 960, 1185},
                                  {"Image6", "QLabel", 1335, 45, 960, 1185},
                                  {"Image3", "QLabel", 2475, 45, 960, 1185},
                                  {"Image4", "QLabel", 3615, 45, 960, 1185},
                                  {"Image5", "QLabel", 4755, 45, 960, 1185},
                                  {"Label7", "QLabel", 210, 825, 930, 375, kCaptionPoints},
                                  {"Label6", "QLabel", 1350, 825, 930, 375, kCaptionPoints},
                                  {"Label3", "QLabel", 2490, 825, 930, 375, kCaptionPoints},
                                  {"Label4", "QLabel", 3630, 825, 930, 375, kCaptionPoints},
                                  {"Label5", "QLabel", 4770, 825, 930, 375, kCaptionPoints},
                                  {"Image2", "QLabel", 120, 1755, 480, 480},
                                  {"Label2", "QLabel", 720, 1755, 4455, 225},
                                  {"Combo1", "QComboBox", 720, 1995, 4455, 315},
                                  {"Label1", "QLabel", 120, 2400, 4575, 615},
                                  {"Command1", "QPushButton", 4800, 2370, 1230, 375, kFormPoints, true},
                                  {"Command2", "QPushButton", 4800, 2790, 1230, 375, kFormPoints, true}}}),
    formdesign::testName);

// QPixmap has no equality operator, so both sides are turned into QImage and compared pixel for
// pixel. The pictures must be the program's own normalIcon and energySaveIcon, not just any
// non-null pixmap. ensureTestApplication comes first because widgets cannot be built without a
// QApplication.
TEST(FormDesign, NoticeBarShowsTheProgramsOwnPictures) {
    ensureTestApplication();
    core::ENERGYDISPLAY bar;
    EXPECT_EQ(bar.Image1->pixmap().toImage(), core::normalIcon().toImage());
    EXPECT_EQ(bar.Image2->pixmap().toImage(), core::energySaveIcon().toImage());
    EXPECT_FALSE(bar.windowIcon().isNull());
}

// All seven picture labels must carry a pixmap, but only Image2 is pinned to a particular icon.
// SCOPED_TRACE names the label that fails. Combo1 must also accept typed text.
TEST(FormDesign, ShutdownMenuShowsTheProgramsOwnPictures) {
    ensureTestApplication();
    core::PCDOWNcmd menu;
    for (QLabel* picture :
         {menu.Image1, menu.Image2, menu.Image3, menu.Image4, menu.Image5, menu.Image6, menu.Image7}) {
        SCOPED_TRACE(picture->objectName().toStdString());
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    EXPECT_EQ(menu.Image2->pixmap().toImage(), core::normalIcon().toImage());
    EXPECT_FALSE(menu.windowIcon().isNull());
    EXPECT_TRUE(menu.Combo1->isEditable());
}

}  // namespace
