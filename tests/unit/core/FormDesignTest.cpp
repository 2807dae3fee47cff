// Each designed window against its design table in twips: a .ui edited in Designer must not drift
// from the sizes, fonts, flags and captions that the windows are built to.

#include "FormDesignTable.h"

#include "core/ENERGYDISPLAY.h"
#include "core/EULA.h"
#include "core/Icons.h"

namespace {

using formdesign::FormDesign;
using formdesign::kFormPoints;

class FormDesignTest : public ::testing::TestWithParam<FormDesign> {};

TEST_P(FormDesignTest, MatchesItsTable) { formdesign::expectDesign(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Windows, FormDesignTest,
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
                                                       {"Command2", "QPushButton", 3300, 3840, 3075, 375}}}),
                         formdesign::testName);

TEST(FormDesign, NoticeBarShowsTheProgramsOwnPictures) {
    ensureTestApplication();
    core::ENERGYDISPLAY bar;
    EXPECT_EQ(bar.Image1->pixmap().toImage(), core::normalIcon().toImage());
    EXPECT_EQ(bar.Image2->pixmap().toImage(), core::energySaveIcon().toImage());
    EXPECT_FALSE(bar.windowIcon().isNull());
}

}  // namespace
