// The agreement window hides itself while it refuses to go on without the box ticked.

#include "MainWindowFixture.h"

#include "core/AgreementText.h"
#include "core/CoreForms.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using AgreementWindowTest = MainWindowFixture;

// Command2 is clicked without Check1 ticked. The handler samples the window's visibility at the
// moment the refusal is shown.
TEST_F(AgreementWindowTest, IsHiddenWhileItsRefusalIsShown) {
    core::EULA& eula = core::forms().EULA.get();
    ASSERT_TRUE(eula.isVisible());
    EXPECT_EQ(eula.Text1->toPlainText(), core::agreementText());
    // This starts true, so the test also fails if no message box appears at all.
    bool visibleDuringMessage = true;
    m_runtime.setMessageBoxHandler([&](const rt::MessageBoxRequest& request) {
        visibleDuringMessage = eula.isVisible();
        EXPECT_EQ(request.icon, rt::Icon::Critical);
        return rt::Answer::Ok;
    });
    eula.Command2->click();
    EXPECT_FALSE(visibleDuringMessage);
    // After the refusal is answered the window is visible again, still unticked.
    EXPECT_TRUE(eula.isVisible());
    EXPECT_FALSE(eula.Check1->isChecked());
}

}  // namespace
