// What a form makes reachable by name goes again with the form, by the same object.

#include "TestApplication.h"

#include "runtime/Form.h"
#include "runtime/Menu.h"
#include "runtime/Registrations.h"
#include "runtime/Registry.h"
#include "runtime/Timer.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A form that makes a timer, a variable and menu items reachable by name, and ties all of them to
// its own lifetime.
class Clock : public rt::Form {
public:
    Clock() : rt::Form(QStringLiteral("Clock")) {
        // The value is read at each lookup, so it follows ticks.
        m_registered.addVar(QStringLiteral("Clock.Ticks"), [this] { return rt::varText(ticks); });
        menu.add(QStringLiteral("RESET"), QStringLiteral("Reset"));
        menu.add(QString(), QStringLiteral("-"));
        m_registered.addMenu(menu);
    }
    // Registered as "Clock.Timer4"; firing it calls Timer4_Timer.
    RT_FORM_TIMER(Timer4);
    rt::Menu menu;
    int ticks = 0;

private:
    void Timer4_Timer() { ++ticks; }
    // When a Clock goes, this drops the variable and menu entries that it registered.
    rt::Registrations m_registered;
};

TEST(Registration, AFormsTimerVariableAndMenuItemsComeAndGoWithIt) {
    ensureTestApplication();
    auto& registry = rt::Registry::instance();
    auto clock = std::make_unique<Clock>();
    rt::Timer* timer = registry.timer(QStringLiteral("Clock.Timer4"));
    ASSERT_EQ(timer, &clock->Timer4);
    // One tick raises ticks to 1, which the variable then reads as "1".
    timer->fire();
    EXPECT_EQ(registry.var(QStringLiteral("Clock.Ticks")), QStringLiteral("1"));
    EXPECT_EQ(registry.menuItem(QStringLiteral("RESET")), clock->menu.find(QStringLiteral("RESET")));

    // A second instance takes the names; the first one's going leaves the second's entries.
    auto second = std::make_unique<Clock>();
    second->ticks = 7;
    // The first Clock's going must not remove the names now held by the second, so the variable
    // reads the second's 7.
    clock.reset();
    EXPECT_EQ(registry.timer(QStringLiteral("Clock.Timer4")), &second->Timer4);
    EXPECT_EQ(registry.var(QStringLiteral("Clock.Ticks")), QStringLiteral("7"));
    EXPECT_EQ(registry.menuItem(QStringLiteral("RESET")), second->menu.find(QStringLiteral("RESET")));

    second.reset();
    // Once the last holder has gone, each lookup finds nothing.
    EXPECT_EQ(registry.timer(QStringLiteral("Clock.Timer4")), nullptr);
    EXPECT_EQ(registry.var(QStringLiteral("Clock.Ticks")), std::nullopt);
    EXPECT_EQ(registry.menuItem(QStringLiteral("RESET")), nullptr);
}

}  // namespace
