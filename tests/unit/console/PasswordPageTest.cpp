// The password page stores the salted-hash form with a new salt at every save.

#include "ConsoleFixture.h"

#include "store/ACCDATA.h"
#include "store/Settings.h"

#include <QTest>

namespace {

// The same password is saved twice, and after each save it is read back from the store.
TEST_F(ConsoleFixture, EachSaveStoresANewSalt) {
    console::PasswordPage& page = *admin().Frame8;
    // Clicking the centre of tab 3 is how the test reaches the password page through the tab
    // strip.
    const QPoint tab = admin().TabStrip1->tabBar()->tabRect(3).center();
    QTest::mouseClick(admin().TabStrip1->tabBar(), Qt::LeftButton, Qt::NoModifier, tab);
    ASSERT_TRUE(page.isVisible());

    QStringList stored;
    for (int save = 0; save < 2; ++save) {
        page.Text15->setText(QStringLiteral("NEW"));
        page.Text16->setText(QStringLiteral("NEW"));
        // Focus leaves the second field by Tab before the save button is asserted enabled.
        QTest::keyClick(page.Text16, Qt::Key_Tab);
        ASSERT_TRUE(page.Command5->isEnabled());
        QTest::mouseClick(page.Command5, Qt::LeftButton);
        EXPECT_FALSE(page.Command5->isEnabled());
        // Clearing the setting first ensures the value compared next comes from READUSER, not from
        // what the save left in memory.
        store::settings().AdminPassword.clear();
        store::ACCDATA::READUSER();
        stored << store::settings().AdminPassword;
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'/').toStdString();
    for (const QString& value : stored) EXPECT_TRUE(store::passwordMatches(value, QStringLiteral("NEW")));
    // Both stored values match "NEW" yet differ, which can only come from a different salt.
    EXPECT_NE(stored[0], stored[1]);
}

}  // namespace
