// Each designed window against its design table in twips: a .ui edited in Designer must not drift
// from the sizes, fonts, flags and captions that the windows are built to.

#include "MainWindowFixture.h"

#include "core/ENERGYDISPLAY.h"
#include "core/EULA.h"
#include "core/Icons.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kFormPoints = 8.25;

struct ControlDesign {
    const char* name;
    const char* kind;
    int left, top, width, height;  // twips
    double points = kFormPoints;
    bool bold = false;
};

struct FormDesign {
    const char* name;
    std::function<std::unique_ptr<rt::Form>()> make;
    int widthTw, heightTw;
    const char* title;
    Qt::WindowFlags flags;
    std::vector<ControlDesign> controls;
};

void PrintTo(const FormDesign& design, std::ostream* out) { *out << design.name; }

class FormDesignTest : public ::testing::TestWithParam<FormDesign> {};

TEST_P(FormDesignTest, MatchesItsTable) {
    ensureTestApplication();
    const FormDesign& design = GetParam();
    const std::unique_ptr<rt::Form> form = design.make();

    EXPECT_EQ(form->objectName(), QLatin1String(design.name));
    EXPECT_EQ(form->widthTw(), design.widthTw);
    EXPECT_EQ(form->heightTw(), design.heightTw);
    EXPECT_EQ(form->size(), QSize(rt::twipsToPixels(design.widthTw), rt::twipsToPixels(design.heightTw)));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(design.title));
    EXPECT_EQ(form->windowFlags(), design.flags);
    EXPECT_EQ(form->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(form->font().pointSizeF(), kFormPoints);

    for (const ControlDesign& control : design.controls) {
        SCOPED_TRACE(control.name);
        const auto* widget = form->findChild<QWidget*>(QLatin1String(control.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), control.kind);
        EXPECT_EQ(widget->geometry(), QRect(rt::twipsToPixels(control.left), rt::twipsToPixels(control.top),
                                            rt::twipsToPixels(control.width), rt::twipsToPixels(control.height)));
        EXPECT_EQ(widget->font().pointSizeF(), control.points);
        EXPECT_EQ(widget->font().bold(), control.bold);
    }
}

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
                         [](const ::testing::TestParamInfo<FormDesign>& info) { return std::string(info.param.name); });

TEST(FormDesign, NoticeBarShowsTheProgramsOwnPictures) {
    ensureTestApplication();
    core::ENERGYDISPLAY bar;
    EXPECT_EQ(bar.Image1->pixmap().toImage(), core::normalIcon().toImage());
    EXPECT_EQ(bar.Image2->pixmap().toImage(), core::energySaveIcon().toImage());
    EXPECT_FALSE(bar.windowIcon().isNull());
}

}  // namespace
