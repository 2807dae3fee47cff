/*
 * Checks the simulated desktop's window model: stacking order of world windows, owners and
 * disabled state, depth-first child listing, close requests that a window may ignore, and the
 * program's own rt::Form windows kept in sync with their live title, enabled state, top-most flag,
 * opacity and lifetime. World windows come from the sim::Machine fixture (addWindow, addChild,
 * declared programs), while queries go through the platform::Desktop interface that the program
 * under test sees.
 */
#include "SimFixture.h"

#include "runtime/Form.h"

#include <QApplication>
#include <memory>

namespace {

class SimDesktopTest : public SimFixture {
protected:
    // QApplication keeps references to argc and argv, so they are statics that outlive it. The
    // instance is only created when none exists yet.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "sim_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    platform::Desktop& desk() { return *p().desktop; }
    QStringList titles(const std::vector<platform::WindowHandle>& handles) {
        QStringList out;
        for (auto h : handles) out << desk().title(h);
        return out;
    }
};

TEST_F(SimDesktopTest, WorldWindowsStackNewestOnTopWithOwnersAndDepthFirstChildren) {
    const auto a = machine.addWindow(QStringLiteral("A"));
    // The true argument and the owner "A" make B an owned window that reports itself disabled,
    // while its owner A stays enabled.
    const auto b = machine.addWindow(QStringLiteral("B"), true, QStringLiteral("A"));
    EXPECT_TRUE(machine.addChild(QStringLiteral("A1"), QStringLiteral("A")));
    EXPECT_TRUE(machine.addChild(QStringLiteral("A1a"), QStringLiteral("A1")));
    EXPECT_TRUE(machine.addChild(QStringLiteral("A2"), QStringLiteral("A")));
    // addChild fails when no window has the given parent title.
    EXPECT_FALSE(machine.addChild(QStringLiteral("X"), QStringLiteral("nobody")));

    // Top-level windows are listed newest first, so B, added last, comes before A.
    EXPECT_EQ(titles(desk().topLevelWindows()), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(titles(desk().childWindows(a)),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A1a"), QStringLiteral("A2")}));
    // Listing the desktop window's children gives every window: each top-level in stacking order,
    // followed depth-first by its descendants.
    EXPECT_EQ(titles(desk().childWindows(desk().desktopWindow())),
              (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("A1a"),
                           QStringLiteral("A2")}));
    EXPECT_EQ(desk().owner(b), a);
    EXPECT_TRUE(desk().isDisabled(b));
    EXPECT_FALSE(desk().isDisabled(a));

    // Closing a window takes its children with it.
    EXPECT_TRUE(machine.closeWindow(QStringLiteral("A")));
    EXPECT_FALSE(desk().isWindow(a));
    EXPECT_EQ(titles(desk().childWindows(desk().desktopWindow())), QStringList{QStringLiteral("B")});
    // A second close of the same title finds nothing and fails, and the desktop window itself
    // survives.
    EXPECT_FALSE(machine.closeWindow(QStringLiteral("A")));
    EXPECT_TRUE(desk().isWindow(desk().desktopWindow()));
}

TEST_F(SimDesktopTest, CloseRequestIsTracedAndIgnoredByAWindowThatIgnoresIt) {
    sim::DeclaredProgram stubborn;
    stubborn.path = QStringLiteral("stubborn.exe");
    stubborn.runs_ms = 60000;
    // The fourth field marks the window as one that ignores close requests. The window appears at
    // 0 ms and has no closing time of its own.
    stubborn.windows.push_back({QStringLiteral("Say \"no\""), 0, std::nullopt, true});
    machine.declareProgram(stubborn);
    ASSERT_NE(p().processes->start(QStringLiteral("stubborn.exe"), 0), 0);
    // Advancing by zero lets the program's window due at 0 ms appear.
    runtime.advance(0);
    const auto plain = machine.addWindow(QStringLiteral("Shut Down Windows"));
    // Windows stack newest first, so the bottom one is the stubborn window, which existed before
    // "Shut Down Windows".
    const auto kept = desk().topLevelWindows().back();

    desk().postClose(plain);
    desk().postClose(kept);
    EXPECT_FALSE(desk().isWindow(plain));
    EXPECT_TRUE(desk().isWindow(kept));
    // mid(1) skips the first trace line, which records the process start. Both close requests are
    // traced, with the title's quotes doubled, whether or not the window obeys.
    EXPECT_EQ(trace().mid(1), (QStringList{QStringLiteral("close-request \"Shut Down Windows\""),
                                           QStringLiteral("close-request \"Say \"\"no\"\"\"")}));
    // The program's end still takes it away.
    runtime.advance(60000);
    EXPECT_FALSE(desk().isWindow(kept));
}

TEST_F(SimDesktopTest, OwnFormsAreListedLiveAndCloseOnAPostedRequest) {
    // Posted close requests to rt::Form windows reach them through Qt events, so Qt event pumping
    // must be on for doEvents to deliver them.
    runtime.setPumpQtEvents(true);
    auto form = std::make_unique<rt::Form>(QStringLiteral("ENERGYDISPLAY"));
    form->setWindowTitle(QStringLiteral("Energy"));
    // The handle for an own form is fixed and stays the same while other windows come and go.
    const auto h = desk().handleOf(form.get());
    machine.addWindow(QStringLiteral("Other"));
    EXPECT_EQ(desk().handleOf(form.get()), h);
    EXPECT_EQ(titles(desk().topLevelWindows()), (QStringList{QStringLiteral("Other"), QStringLiteral("Energy")}));

    form->setWindowTitle(QStringLiteral("Renamed"));
    form->setEnabled(false);
    EXPECT_EQ(desk().title(h), QStringLiteral("Renamed"));
    EXPECT_TRUE(desk().isDisabled(h));

    // Making the form top-most also shows it and moves it to the front of the stacking order,
    // ahead of the newer "Other".
    desk().setTopMost(form.get(), true);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(desk().topLevelWindows().front(), h);
    // The layered alpha value is applied straight to the form's opacity.
    EXPECT_TRUE(desk().setLayered(form.get(), 160));
    EXPECT_EQ(form->opacity(), 160);

    desk().postClose(h);
    EXPECT_EQ(trace().last(), QStringLiteral("close-request \"Renamed\""));
    EXPECT_TRUE(form->isVisible());  // posted: handled when the program pumps its events
    runtime.doEvents();
    EXPECT_FALSE(form->isVisible());

    // Destroying the form removes its handle from the desktop; no explicit close is needed.
    form.reset();
    EXPECT_FALSE(desk().isWindow(h));
    EXPECT_EQ(titles(desk().topLevelWindows()), QStringList{QStringLiteral("Other")});
}

}  // namespace
