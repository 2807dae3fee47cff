// Forms keep their design geometry in twips and show it in pixels.

#include "TestApplication.h"

#include "runtime/Form.h"
#include "runtime/LazyControl.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each number here divides by 15 twips per pixel. 4800×1200 becomes 320×80, and 1500,300 becomes
// 100,20. 1514/15 is about 100.9, which shows as 100 while leftTw keeps 1514. placeTw's
// 120,60,3000,285 becomes 8,4,200,19.
TEST(Form, IsNamedAsTheFormAndShowsTwipsAsPixels) {
    ensureTestApplication();
    rt::Form form(QStringLiteral("ENERGYDISPLAY"));
    EXPECT_EQ(form.objectName(), QStringLiteral("ENERGYDISPLAY"));

    form.resizeTw(4800, 1200);
    form.moveTw(1500, 300);
    EXPECT_EQ(form.geometry(), QRect(100, 20, 320, 80));
    form.setLeftTw(1514);  // twips that are not a whole pixel round down
    EXPECT_EQ(form.geometry().x(), 100);
    EXPECT_EQ(form.leftTw(), 1514);
    form.setHeightTw(1500);
    EXPECT_EQ(form.geometry().height(), 100);
    EXPECT_EQ(form.widthTw(), 4800);

    auto* label = new QLabel(&form);
    rt::Form::placeTw(label, 120, 60, 3000, 285);
    EXPECT_EQ(label->geometry(), QRect(8, 4, 200, 19));
}

// A LazyControl makes nothing until it is used through get, -> or form.control with its name, and
// then only once. The default control is hidden and carries its name. A name nothing declared
// yields nullptr.
TEST(Form, ALazyControlIsMadeOnceOnItsFirstUseByTheCodeOrByName) {
    ensureTestApplication();
    rt::Form form(QStringLiteral("Lullmeter"));
    rt::LazyControl<QLineEdit> text(form, "Text1");
    rt::LazyControl<QPushButton> button(form, "cmdSuspend",
                                        [](rt::Form& f) { return new QPushButton(QStringLiteral("Suspend Now"), &f); });
    EXPECT_FALSE(text.made());
    EXPECT_EQ(form.findChild<QLineEdit*>(), nullptr);

    QWidget* byName = form.control(QStringLiteral("Text1"));
    ASSERT_TRUE(text.made());
    EXPECT_EQ(byName, text.get());
    EXPECT_EQ(text->objectName(), QStringLiteral("Text1"));
    EXPECT_TRUE(text->isHidden());
    EXPECT_EQ(form.control(QStringLiteral("Text1")), byName) << "made once";

    button->setEnabled(false);
    EXPECT_EQ(form.control(QStringLiteral("cmdSuspend")), button.get());
    EXPECT_EQ(button->text(), QStringLiteral("Suspend Now"));
    EXPECT_EQ(form.control(QStringLiteral("Text2")), nullptr);
}

// With LazyShown::WithForm, a control is not hidden on its own account, so it becomes visible once
// the form shows.
TEST(Form, ALazyControlShownWithItsFormShowsWhetherMadeBeforeOrWhileTheFormShows) {
    ensureTestApplication();
    rt::Form form(QStringLiteral("VirusWarn"));
    rt::LazyControl<QLineEdit> early(form, "Text1", {}, rt::LazyShown::WithForm);
    rt::LazyControl<QLineEdit> late(form, "Text2", {}, rt::LazyShown::WithForm);
    // This first use makes early before the form is shown.
    EXPECT_FALSE(early->isHidden()) << "shows with the form, as a designed control";
    EXPECT_FALSE(early->isVisible());
    form.show();
    EXPECT_TRUE(early->isVisible());
    // This first use makes late only after the form is already showing.
    EXPECT_TRUE(late->isVisible());
}

// Opacity is kept as an alpha from 0 to 255 and set on the window as a fraction: 51/255 = 0.2.
TEST(Form, OpacityKeepsTheAlphaAndAppliesItToTheWindow) {
    ensureTestApplication();
    rt::Form form(QStringLiteral("PCDOWN"));
    EXPECT_EQ(form.opacity(), 255);
    form.setOpacity(51);
    EXPECT_EQ(form.opacity(), 51);
    EXPECT_NEAR(form.windowOpacity(), 0.2, 0.01);
}

}  // namespace
