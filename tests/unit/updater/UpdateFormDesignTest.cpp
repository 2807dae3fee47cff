// The three windows of the update programs against their design table in twips: one design with
// its own caption, heading and banner size per kind.

#include "updater/UPDSoftwae.h"
#include "updater/UPDdrivers.h"
#include "updater/UPDsecurity.h"
#include "unit/runtime/TestApplication.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <memory>

namespace {

// Every update window has this same fixed size in twips.
constexpr int kFormWidth_tw = 7815;
constexpr int kFormHeight_tw = 4455;

// One window kind: its object name, a factory for it, its caption, its Text2 heading and its
// banner size in twips.
struct Design {
    const char* name;
    std::function<std::unique_ptr<rt::Form>()> make;
    const char* caption;
    const char* heading;
    int imageWidth_tw, imageHeight_tw;
};

void PrintTo(const Design& design, std::ostream* out) { *out << design.name; }

// Converts each twips value to pixels on its own, so the expected rectangle is rounded the same
// way as each single value.
QRect twips(int left, int top, int width, int height) {
    return QRect(rt::twipsToPixels(left), rt::twipsToPixels(top), rt::twipsToPixels(width), rt::twipsToPixels(height));
}

class UpdateFormDesignTest : public ::testing::TestWithParam<Design> {};

// Checks window size, frame, flags, icon, then each control's class, place and font, then the two
// locked text boxes, the status label and the banner.
TEST_P(UpdateFormDesignTest, MatchesItsTable) {
    ensureTestApplication();
    const Design& design = GetParam();
    const std::unique_ptr<rt::Form> form = design.make();

    EXPECT_EQ(form->objectName(), QLatin1String(design.name));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(design.caption));
    EXPECT_EQ(form->widthTw(), kFormWidth_tw);
    EXPECT_EQ(form->heightTw(), kFormHeight_tw);
    // The minimum and maximum sizes are equal, so the window cannot be resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "a fixed border";
    // The flags must match exactly, so any extra window hint fails the test.
    EXPECT_EQ(form->windowFlags(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        << "no minimise or maximise box, no control box";
    EXPECT_FALSE(form->windowIcon().isNull());

    struct Control {
        const char* name;
        const char* kind;
        QRect place;
    };
    // Only the banner's size depends on the window kind. The other controls share one layout
    // across the full width.
    for (const Control& c : {Control{"Image1", "QLabel", twips(120, 0, design.imageWidth_tw, design.imageHeight_tw)},
                             Control{"Text2", "QLineEdit", twips(120, 840, 7575, 285)},
                             Control{"List1", "QListWidget", twips(120, 1200, 7575, 1230)},
                             Control{"Text1", "QLineEdit", twips(120, 2520, 7575, 285)},
                             Control{"List2", "QListWidget", twips(120, 2880, 7575, 1230)},
                             Control{"Label1", "QLabel", twips(0, 4200, 7815, 255)}}) {
        SCOPED_TRACE(c.name);
        const auto* widget = form->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), c.kind);
        EXPECT_EQ(widget->geometry(), c.place);
        EXPECT_EQ(widget->font().family(), QStringLiteral("Verdana"));
        // An exact floating-point comparison against 8.25 points.
        EXPECT_EQ(widget->font().pointSizeF(), 8.25);
    }

    // Text2 shows the per-kind heading, while Text1 shows the same text in all three windows.
    for (const auto& [name, text] : {std::pair{"Text2", design.heading}, std::pair{"Text1", "Downloaded Update"}}) {
        SCOPED_TRACE(name);
        const auto* box = form->findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(text));
        EXPECT_TRUE(box->isReadOnly()) << "locked";
        EXPECT_EQ(box->alignment(), Qt::AlignCenter);
        EXPECT_EQ(box->maxLength(), 50);
        EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("#E0E0E0"))) << "light grey";
    }
    const auto* status = form->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Status"));
    EXPECT_EQ(status->frameShape(), QFrame::Box);
    EXPECT_EQ(status->alignment(), Qt::AlignCenter);
    const auto* banner = form->findChild<QLabel*>(QStringLiteral("Image1"));
    EXPECT_TRUE(banner->hasScaledContents());
    EXPECT_FALSE(banner->pixmap().isNull());
}

// The drivers window has a slightly wider and shorter banner than the other two.
INSTANTIATE_TEST_SUITE_P(
    Windows, UpdateFormDesignTest,
    ::testing::Values(Design{"UPDsecurity", [] { return std::make_unique<updater::UPDsecurity>(); },
                             "Lullmeter - Windows Security Updates", "Windows Security Updates", 7575, 780},
                      Design{"UPDSoftwae", [] { return std::make_unique<updater::UPDSoftwae>(); },
                             "Lullmeter - Windows Software Updates", "Windows Software Updates", 7575, 780},
                      Design{"UPDdrivers", [] { return std::make_unique<updater::UPDdrivers>(); },
                             "Lullmeter - Windows Drivers Updates", "Windows Drivers Updates", 7605, 750}));

}  // namespace
