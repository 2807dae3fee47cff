// Forms created on first use, and the service stop's unload of every loaded form.

#include "TestApplication.h"

#include "runtime/Form.h"
#include "runtime/FormHolder.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <memory>

namespace {

QStringList g_events;

class Recorded : public rt::Form {
public:
    Recorded() : rt::Form(QStringLiteral("Recorded")) {}
    void Form_Load() { g_events << QStringLiteral("load"); }
    void Form_Unload() { g_events << QStringLiteral("unload ") + objectName(); }
};

TEST(FormHolder, UnloadAllFormsUnloadsTheNewestFirstWhateverOrderHoldersWent) {
    ensureTestApplication();
    g_events.clear();
    auto first = std::make_unique<rt::FormHolder<Recorded>>(QStringLiteral("First"));
    auto second = std::make_unique<rt::FormHolder<Recorded>>(QStringLiteral("Second"));
    auto third = std::make_unique<rt::FormHolder<Recorded>>(QStringLiteral("Third"));
    auto fourth = std::make_unique<rt::FormHolder<Recorded>>(QStringLiteral("Fourth"));
    int index = 0;
    for (auto* holder : {first.get(), second.get(), third.get(), fourth.get()})
        holder->get().setObjectName(QString::number(++index));
    EXPECT_EQ(g_events.count(QStringLiteral("load")), 4);
    EXPECT_NE(rt::Registry::instance().form(QStringLiteral("Third")), nullptr);

    // Holders leave from the middle, the newest end and the oldest end of the list.
    third.reset();
    fourth.reset();
    EXPECT_EQ(rt::Registry::instance().form(QStringLiteral("Third")), nullptr);
    auto fifth = std::make_unique<rt::FormHolder<Recorded>>(QStringLiteral("Fifth"));
    fifth->get().setObjectName(QStringLiteral("5"));
    g_events.clear();
    rt::unloadAllForms();
    EXPECT_EQ(g_events,
              (QStringList{QStringLiteral("unload 5"), QStringLiteral("unload 2"), QStringLiteral("unload 1")}));
    EXPECT_FALSE(first->loaded());

    first.reset();
    second->get();
    g_events.clear();
    rt::unloadAllForms();
    EXPECT_EQ(g_events, QStringList{QStringLiteral("unload Recorded")});
}

TEST(FormHolder, AnOlderHolderLeavingKeepsTheNameOfTheNewerOne) {
    // A program's next run makes its holders before the previous run's go.
    ensureTestApplication();
    auto older = std::make_unique<rt::FormHolder<Recorded>>(QStringLiteral("Shared"));
    auto newer = std::make_unique<rt::FormHolder<Recorded>>(QStringLiteral("Shared"));
    older.reset();
    const rt::FormSlot* slot = rt::Registry::instance().form(QStringLiteral("Shared"));
    ASSERT_NE(slot, nullptr);
    newer->get();
    EXPECT_TRUE(slot->isLoaded());
    newer.reset();
    EXPECT_EQ(rt::Registry::instance().form(QStringLiteral("Shared")), nullptr);
}

}  // namespace

namespace {

// The next run of a program makes its holders before the last run's go: the old holder's leaving
// must not take the name from the new one.
TEST(FormHolder, HolderThatGoesLeavesANewerHolderOfTheSameNameRegistered) {
    ensureTestApplication();
    auto old = std::make_unique<rt::FormHolder<Recorded>>(QStringLiteral("Progress"));
    auto next = std::make_unique<rt::FormHolder<Recorded>>(QStringLiteral("Progress"));
    old.reset();
    const rt::FormSlot* slot = rt::Registry::instance().form(QStringLiteral("Progress"));
    ASSERT_NE(slot, nullptr);
    next->get();
    EXPECT_TRUE(slot->isLoaded());
    next.reset();
    EXPECT_EQ(rt::Registry::instance().form(QStringLiteral("Progress")), nullptr);
}

}  // namespace
