/*
 * Parameterized tests compare each window's build against a FormDesign table through one shared
 * check. A FormDesign holds a factory, the window's size, title, exact flags and its control rows.
 * expectDesign builds a fresh form from the factory and checks the window, then each control row,
 * against the widgets. PrintTo and testName let gtest label every instance by the window's name.
 */
#pragma once
// A designed window against its design table in twips: a .ui edited in Designer must not drift
// from the sizes, fonts, flags and captions that the window is built to.

#include "MainWindowFixture.h"

#include "runtime/Form.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace formdesign {

// One point size serves as both the form font and the default for every control row.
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

inline void PrintTo(const FormDesign& design, std::ostream* out) { *out << design.name; }

// Meant as the name generator for INSTANTIATE_TEST_SUITE_P, so each design's name must be a valid
// test name.
inline std::string testName(const ::testing::TestParamInfo<FormDesign>& info) { return info.param.name; }

inline void expectDesign(const FormDesign& design) {
    ensureTestApplication();
    const std::unique_ptr<rt::Form> form = design.make();

    EXPECT_EQ(form->objectName(), QLatin1String(design.name));
    EXPECT_EQ(form->widthTw(), design.widthTw);
    EXPECT_EQ(form->heightTw(), design.heightTw);
    // Both the twips accessors and the real pixel size are checked, so they cannot disagree.
    EXPECT_EQ(form->size(), QSize(rt::twipsToPixels(design.widthTw), rt::twipsToPixels(design.heightTw)));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(design.title));
    // The flags are compared whole; any extra hint fails.
    EXPECT_EQ(form->windowFlags(), design.flags);
    EXPECT_EQ(form->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(form->font().pointSizeF(), kFormPoints);

    for (const ControlDesign& control : design.controls) {
        SCOPED_TRACE(control.name);
        // If a control is missing, ASSERT_NE returns from expectDesign, and the rows after it go
        // unchecked.
        const QWidget* widget = form->control(QLatin1String(control.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), control.kind);
        // geometry() is relative to the control's parent, so each row's twips are relative to that
        // parent.
        EXPECT_EQ(widget->geometry(), QRect(rt::twipsToPixels(control.left), rt::twipsToPixels(control.top),
                                            rt::twipsToPixels(control.width), rt::twipsToPixels(control.height)));
        EXPECT_EQ(widget->font().pointSizeF(), control.points);
        EXPECT_EQ(widget->font().bold(), control.bold);
    }
}

}  // namespace formdesign
